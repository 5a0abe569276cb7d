#pragma once

namespace CompactHistory {

// Raised inside the compact-history decoder when a payload breaks the format or one of its
// integer limits; IntradayDecoder::rows turns it into an empty result and never lets it out.
struct Malformed
{
};

} // namespace CompactHistory
