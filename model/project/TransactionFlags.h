#pragma once
// What must happen before a change is applied: passed to the undo manager
// when the user changes a parameter.
#include <cstdint>

namespace ostra {

enum class TransactionFlags : uint32_t {
    None = 0,
    StopAudio = 1,
    RecreateSongPlayer = 2,
    RecreateSamplePlayer = 4,
    RecreateInstrumentPlayer = 8,
    RecreateAllPlayers = 10,
    RecreateStreams = 16,
};

constexpr TransactionFlags operator|(TransactionFlags a, TransactionFlags b)
{
    return TransactionFlags(uint32_t(a) | uint32_t(b));
}

constexpr bool HasFlag(TransactionFlags flags, TransactionFlags flag)
{
    return (uint32_t(flags) & uint32_t(flag)) != 0;
}

} // namespace ostra
