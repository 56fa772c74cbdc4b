#pragma once
// A linked GLSL program built from the one shader text that OpenGL 3.3 core and OpenGL ES 3.0 /
// WebGL 2 both accept, given the version line and precision of the context it runs on.

#include "platform/gl/Gl.h"

#include <string>

namespace facadia::gl {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    /// The version line and precision for the current context ("#version 330 core" on desktop GL,
    /// "#version 300 es" with precision statements on GLES and WebGL).
    static std::string Prelude();
    /// Compiles and links; false with the driver's message in `error`.
    bool Build(const char* vertexBody, const char* fragmentBody, std::string& error);
    /// The program's name for glUseProgram.
    GLuint Id() const { return _program; }
    /// A uniform's location (-1 when the program has none of that name).
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

private:
    GLuint _program = 0;
};

}  // namespace facadia::gl
