#pragma once

#include <cstdint>

// Reflected CRC-32 of IEEE 802.3 (polynomial 0xEDB88320), computed by zlib.
// The register starts at 0xFFFFFFFF and is never inverted at the end: the
// application checksum is the register itself.
void CrcInit(uint32_t &crc);
void CrcUpdate(const void *buffer, long long length, uint32_t &crc);
