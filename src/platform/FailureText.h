#pragma once

#include <QString>
#include <exception>

// The text a failure shows the user: every failure of ours carries its message as `what()`
// in UTF-8; anything that is no std::exception reads "未知错误".
QString failureText(const std::exception_ptr &error);
