#pragma once

// GoogleTest fixture with a font library of its own, with small atlas pages so that a few glyphs
// fill one, and the real faces by name.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Font.h"
#include "platform/FontLibrary.h"

namespace Ovalisk::Platform::Testing {

class FontFixture : public ::testing::Test {
protected:
    explicit FontFixture(int atlasPageSize) : _library(atlasPageSize) {}

    Font& Face(const char* name) {
        std::string error;
        Font* font = _library.Get(name, error);
        EXPECT_NE(font, nullptr) << error;
        if (font == nullptr) std::abort();
        return *font;
    }

    FontLibrary _library;
};

}  // namespace Ovalisk::Platform::Testing
