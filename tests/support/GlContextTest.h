#pragma once
// A test with an OpenGL context current and nothing else: SDL's video on the driver the window
// tests use (WindowDriver.h) and a hidden window holding the context.

#include "support/WindowDriver.h"

#include <gtest/gtest.h>

#include <memory>

namespace facadia::test {

class GlContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(WindowDriver::Name().empty()) << "no video driver gives an OpenGL context: " << WindowDriver::Why();
        WindowDriver::Use();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        _gl = std::make_unique<HiddenGlWindow>();
        ASSERT_TRUE(_gl->Open()) << SDL_GetError();
    }
    void TearDown() override {
        _gl.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        WindowDriver::Release();
    }

private:
    std::unique_ptr<HiddenGlWindow> _gl;
};

}  // namespace facadia::test
