#pragma once
// Identifiers of the games service's leaderboard and achievements (project configuration).
// Each is 18 letters and digits with one 16-character prefix, as the service console assigns them.

namespace sw::GPGSIds {

inline constexpr const char* leaderboard_best_ninjas_of_the_world = "CgkIshardwick00001";
inline constexpr const char* achievement_score_2k_points = "CgkIshardwick00002";
inline constexpr const char* achievement_break_250_white_blocks = "CgkIshardwick00003";
inline constexpr const char* achievement_break_50_debuff_blocks = "CgkIshardwick00004";
inline constexpr const char* achievement_break_50_gold_blocks = "CgkIshardwick00005";
inline constexpr const char* achievement_break_50_immun_blocks = "CgkIshardwick00006";
inline constexpr const char* achievement_open_first_shuriken_chest = "CgkIshardwick00007";
inline constexpr const char* achievement_open_first_tail_chest = "CgkIshardwick00008";
inline constexpr const char* achievement_unlock_all_shurikens = "CgkIshardwick00009";
inline constexpr const char* achievement_unlock_all_tails = "CgkIshardwick00010";

}  // namespace sw::GPGSIds
