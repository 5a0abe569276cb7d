#pragma once

// What a mouse press outside an open quick search does to it.
namespace SearchOutsideClick {

enum class Outcome {
    // The press goes on; the search stays.
    pass,
    // The search closes and the press goes no further.
    close,
};

// `inside`: on the search itself; `onParent`: on the window it belongs to; `staysOnTop`: on a
// window of ours kept above the others (the pinned compact monitor).
constexpr Outcome of(bool inside, bool onParent, bool staysOnTop)
{
    if (inside)
        return Outcome::pass;
    if (onParent)
        return Outcome::close;
    return staysOnTop ? Outcome::pass : Outcome::close;
}

} // namespace SearchOutsideClick
