// The OpenGL entry points the desktop backend uses, linked directly from the GL dispatch library.
//
// Only what OpenGL 3.3 core and OpenGL ES 3.0 share is used here (vertex arrays, buffers, GLSL 330 /
// 300 es without geometry shaders, renderbuffers, framebuffer blits), so the backend can move to GLES.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
