// The sector layouts of the ring templates, pool by pool (begin, easy, mid, hard, harder, hell):
// one character per sector, 'S' safe, 'F' deadly, 'C' the third kind, '_' a gap. Sector i of n
// is centred on 270 + 360 * i / n degrees of the layer's own frame (the frame the level table's
// yaws turn). The scene builds its rings from this table and the level tables are composed
// against it, so that a tower never drops the ball through a gap straight onto a deadly piece.
#pragma once

#include <array>

namespace rf {

inline constexpr std::array<std::array<const char*, 8>, 6> kRingSectors = {{
    // begin
    {"SSSSSSSSS___", "SSSSSSSS____", "SSSS__SSSS__", "SSSSSSFSS___", "SSSSSSSCC___", "SSSS___SSSSF",
     "SSSSS_____SS", "SSSSSFSSS___"},
    // easy
    {"SSFSSSSSS___", "SSSSFFSSS___", "SSS__SSFSS__", "SSSSSS__SFSS", "SFSSSS__SSS_", "SSSSCCSSFS__",
     "SSSFSSSFSS__", "SSSSS___FSSS"},
    // mid
    {"SSFFSSSS__SS", "SSSFSS_SSFS_", "SFSSFSSS__SS", "SSSFFSS__SFS", "SSFSSCCS_SFS", "SSS_FSSS_FSS",
     "SSFFFSSSS__S", "SFSSS__SSFFS"},
    // hard
    {"SSFFSSF_SSF_", "SFFSSFFSS__S", "SSFFFSS_SSFS", "SFSFSSFS__SS", "FFSSSFFSS_SS", "SSFFSFFSS_S_",
     "SFFSS_SFFS_S", "SSFFFFSS__SS"},
    // harder
    {"SFFSFFS_SFFS", "FSFSFSFSS__S", "SFFFSSFF_SS_", "SSFFFSFFS_FS", "SSFFSSFFSSFFSS__",
     "FFSSFFSFS_SS", "SFFSFSFF__SS", "FSSFFFSS_FSS"},
    // hell
    {"SFFSFFSFFS_S", "FFSFFSFFS_SF", "SFFFSSFFFSSFFS__", "FSFFSFSFFS_S", "FFSFFFSFFSFFFS__",
     "SFFSFFFS_FFS", "FSFSFSFSFS_S", "SFFFFSFFFS_S"},
}};

}  // namespace rf
