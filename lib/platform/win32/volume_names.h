// The formats Windows names by GetVolumeInformationW's file-system name.
#pragma once

#include <cstdint>

#include "quorva/platform/volume_layout.h"

namespace quorva::platform::win32 {

// The format of a file-system name (in any case), with the volume's count
// of clusters to tell FAT12 from FAT16 (Windows calls both "FAT"): what
// the format's own rule decides by. OTHER for a name the library does not
// count for.
VolumeFormat FormatOfFileSystemName(const wchar_t* name, uint64_t clusters);

// NTFS's record size where the volume cannot be asked: 1 KiB, or the sector
// where sectors are larger (a 4 KiB-sector drive formats 4 KiB records).
uint32_t NtfsRecordBytesOfSector(uint32_t sectorBytes);

}  // namespace quorva::platform::win32
