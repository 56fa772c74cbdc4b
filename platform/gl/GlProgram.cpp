/*
 * Turns a pair of shader bodies into a linked GL program: Build puts the prelude for the current
 * context before each body, compiles both and links them, and the destructor deletes the result. A
 * GL context must be current for all of it.
 */
#include "platform/gl/GlProgram.h"

#include <vector>

namespace facadia::gl {
namespace {

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A driver may report a log length of 0; one zeroed byte still reads as an empty C string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_program) glDeleteProgram(_program);
}

std::string GlProgram::Prelude() {
    if (IsDesktopGl()) return "#version 330 core\n";
    // GLSL ES has no default float precision in fragment shaders, so it is stated here.
    return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
}

bool GlProgram::Build(const char* vertexBody, const char* fragmentBody, std::string& error) {
    const std::string prelude = Prelude();
    const GLuint vs = Compile(GL_VERTEX_SHADER, prelude + vertexBody, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude + fragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    GLint length = 0;
    glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetProgramInfoLog(_program, length, nullptr, log.data());
    error = std::string("link: ") + log.data();
    glDeleteProgram(_program);
    // Back to 0, so that the destructor does not delete it again.
    _program = 0;
    return false;
}

}  // namespace facadia::gl
