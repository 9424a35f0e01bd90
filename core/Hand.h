// The hand of a roll, judged from the five face dice (see BattleFormulas::judge).
#pragma once

enum class Hand { none = 0, OnePair, TwoPair, ThreeCard, FullHouse, FourCard, FiveCard, Straight };
