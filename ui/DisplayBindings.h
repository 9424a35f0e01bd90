// The small pieces that keep the main screen alive, for code that wants them all at once.
#pragma once

#include "ui/CoinBurst.h"
#include "ui/GoldGainLabel.h"
#include "ui/HitEffect.h"
#include "ui/ValueLabels.h"
