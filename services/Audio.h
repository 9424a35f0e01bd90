// Names of every clip; a clip's name is its file name in assets/Audio/BGM or Audio/SE.
#pragma once

namespace AUDIO {
// AudioManager finds a clip by an exact match on this text, letter case included, so a constant
// and its clip must be renamed together. PlayBGM returns silently on an unknown name, while PlaySE
// logs a line.
inline constexpr const char* BGM_1 = "1";
inline constexpr const char* BGM_2 = "2";
inline constexpr const char* BGM_3 = "3";
inline constexpr const char* BGM_4 = "4";
inline constexpr const char* BGM_5 = "5";
inline constexpr const char* BGM_6 = "6";
inline constexpr const char* BGM_7 = "7";
inline constexpr const char* BGM_8 = "8";
inline constexpr const char* BGM_9 = "9";
inline constexpr const char* BGM_10 = "10";
inline constexpr const char* BGM_11 = "11";
inline constexpr const char* BGM_12 = "12";
inline constexpr const char* BGM_13 = "13";
inline constexpr const char* BGM_14 = "14";
inline constexpr const char* BGM_15 = "15";
// The numbering jumps from 15 to 98, so a track name made by counting up cannot run on past 15.
inline constexpr const char* BGM_98 = "98";
inline constexpr const char* BGM_99 = "99";
inline constexpr const char* BGM_DAMAGERUSH = "DamageRush";
inline constexpr const char* BGM_GOLDRUSH = "GoldRush";
inline constexpr const char* BGM_ENDING = "ending";
inline constexpr const char* SE_ATTACK1 = "attack1";
inline constexpr const char* SE_ATTACK2 = "attack2";
inline constexpr const char* SE_ATTACK3 = "attack3";
inline constexpr const char* SE_ATTACK4 = "attack4";
inline constexpr const char* SE_ATTACK5 = "attack5";
inline constexpr const char* SE_ATTACK6 = "attack6";
inline constexpr const char* SE_BUTTON = "button";
// AudioManager::kRepeatLimited repeats this text and that of SE_LVUP as plain literals. Changing
// the value only here would leave the sound playing but lift its limit on rapid repeats.
inline constexpr const char* SE_GETACHIEVMENT = "GetAchievment";
inline constexpr const char* SE_GETCOIN = "getcoin";
inline constexpr const char* SE_LVUP = "lvup";
inline constexpr const char* SE_MONSTER_DEAD = "monster_dead";
inline constexpr const char* SE_P = "p";
inline constexpr const char* SE_POYO = "poyo";
inline constexpr const char* SE_TITLE = "title";

// Every music name and every effect name, for checks that the clips exist.
inline constexpr const char* kAllBgm[] = {BGM_1,  BGM_2,  BGM_3,          BGM_4,        BGM_5,
                                          BGM_6,  BGM_7,  BGM_8,          BGM_9,        BGM_10,
                                          BGM_11, BGM_12, BGM_13,         BGM_14,       BGM_15,
                                          BGM_98, BGM_99, BGM_DAMAGERUSH, BGM_GOLDRUSH, BGM_ENDING};
// Filled in by hand, like kAllBgm: a constant added above but not here still compiles and plays,
// yet a check that walks the array passes over it.
inline constexpr const char* kAllSe[] = {
    SE_ATTACK1,       SE_ATTACK2, SE_ATTACK3, SE_ATTACK4,      SE_ATTACK5, SE_ATTACK6, SE_BUTTON,
    SE_GETACHIEVMENT, SE_GETCOIN, SE_LVUP,    SE_MONSTER_DEAD, SE_P,       SE_POYO,    SE_TITLE};
}  // namespace AUDIO
