// Marks the step buttons of the hand upgrade panel; the panel itself handles them.
#pragma once

#include "platform/Component.h"

class MultiButton_HandUpgrade : public Component {};
