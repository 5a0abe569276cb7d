#pragma once

class QWidget;

// A widget that takes text: a line edit, or a text edit that is not read-only.
bool isTextInput(const QWidget *widget);
