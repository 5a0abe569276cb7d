#pragma once

#include <QString>
#include <Qt>
#include <optional>

// The keys of the quick search: what opens it from a window and what the open sheet takes.
namespace QuickSearchInput {

// The text a key press starts a search with: its text when neither Ctrl, Alt nor Meta is held,
// no text input is being edited, and it is only ASCII letters and digits (Shift gives capitals).
std::optional<QString> seed(const QString &text, Qt::KeyboardModifiers modifiers, bool editing);

// Ctrl+J with no other modifier: an empty search, even while a text input is edited.
bool opensEmpty(int key, Qt::KeyboardModifiers modifiers);

// What a window's key press does while no search is open and no other sheet shows: the text
// the search opens with ("" for Ctrl+J), or none when the key passes on.
std::optional<QString> launch(int key, Qt::KeyboardModifiers modifiers, const QString &text, bool editing);

// The keys the open sheet takes itself; every other key goes to its field.
enum class SheetKey { none, close, up, down };
SheetKey sheetKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace QuickSearchInput
