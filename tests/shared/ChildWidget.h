#pragma once

// A dialog's control by its object name, for widget tests.

#include <QObject>
#include <gtest/gtest.h>

namespace quillmere::test {

// The child of that type and name; null, and a failed test, when there is none.
template <typename T>
T* Child(const QObject& parent, const char* name) {
    T* child = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

}  // namespace quillmere::test
