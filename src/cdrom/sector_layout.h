// CD sector and ISO9660 layout facts shared by the disc image units.
#pragma once

#include <cstddef>
#include <cstdint>

namespace PS1 {

constexpr uint32_t kUserSectorSize = 2048; // user data of a Mode 1 / Mode 2 Form 1 sector
constexpr uint32_t kRawSectorSize = 2352;  // whole CD frame

// Raw frame: 12-byte sync, header (minute, second, frame, mode), Mode 2 subheader.
constexpr size_t kSyncSize = 12;
constexpr unsigned char kSyncPattern[kSyncSize] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr size_t kHeaderModeOffset = 15;
constexpr size_t kMode1UserDataOffset = 16; // after sync and header
constexpr size_t kMode2UserDataOffset = 24; // after sync, header and subheader

// ISO9660 primary volume descriptor.
constexpr uint32_t kVolumeDescriptorLBA = 16;
constexpr unsigned char kVolumeDescriptorPrimary = 1;
constexpr char kStandardIdentifier[] = "CD001"; // bytes 1-5
constexpr size_t kStandardIdentifierSize = 5;
constexpr size_t kVolumeDescriptorVersionOffset = 6;
constexpr size_t kVolumeIdOffset = 40;
constexpr size_t kVolumeIdSize = 32;
constexpr size_t kRootRecordOffset = 156;
constexpr size_t kRootExtentOffset = kRootRecordOffset + 2;
constexpr size_t kRootDataLengthOffset = kRootRecordOffset + 10;

// Whether the first bytes of a raw frame are the sync pattern.
inline bool has_sync_pattern(const unsigned char* frame)
{
    for (size_t i = 0; i < kSyncSize; ++i)
        if (frame[i] != kSyncPattern[i])
            return false;
    return true;
}

} // namespace PS1
