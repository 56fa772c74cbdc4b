// Compiles: the renderer sees GL and the engine.
#include <epoxy/gl.h>
#include "engine/draw/RenderList.h"
int GlEngineProbe() { return static_cast<int>(engine::RenderList{}.meshes.size()) + GL_TRIANGLES; }
