#include "document/Crc.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

void CrcInit(uint32_t &crc)
{
    crc = 0xFFFFFFFFu;
}

void CrcUpdate(const void *buffer, long long length, uint32_t &crc)
{
    // zlib inverts the register on entry and again on exit; inverting around
    // the call keeps the bare register, which is what the file stores.
    const auto *p = static_cast<const Bytef *>(buffer);
    uLong c = ~crc;
    constexpr auto kLargestCall = std::numeric_limits<z_size_t>::max();
    while (length > 0) {
        const auto chunk = static_cast<z_size_t>(std::min<unsigned long long>(static_cast<unsigned long long>(length), kLargestCall));
        c = crc32_z(c, p, chunk);
        p += chunk;
        length -= static_cast<long long>(chunk);
    }
    crc = ~static_cast<uint32_t>(c);
}
