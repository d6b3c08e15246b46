#pragma once
// Identifiers of the games service's leaderboard and achievements (project configuration).

namespace sw::GPGSIds {

inline constexpr const char* leaderboard_best_ninjas_of_the_world = "CgkIshardwick0001";
inline constexpr const char* achievement_score_2k_points = "CgkIshardwick0002";
inline constexpr const char* achievement_break_250_white_blocks = "CgkIshardwick0003";
inline constexpr const char* achievement_break_50_debuff_blocks = "CgkIshardwick0004";
inline constexpr const char* achievement_break_50_gold_blocks = "CgkIshardwick0005";
inline constexpr const char* achievement_break_50_immun_blocks = "CgkIshardwick0006";
inline constexpr const char* achievement_open_first_shuriken_chest = "CgkIshardwick0007";
inline constexpr const char* achievement_open_first_tail_chest = "CgkIshardwick0008";
inline constexpr const char* achievement_unlock_all_shurikens = "CgkIshardwick0009";
inline constexpr const char* achievement_unlock_all_tails = "CgkIshardwick0010";

}  // namespace sw::GPGSIds
