#pragma once
// OpenGL entry points for the GL backend. Only files under engine/render/gl and
// the GL-backed drawing code include this; everything else sees the Renderer.
//
// The backend targets desktop OpenGL 2.1 plus framebuffer objects, which every
// Mesa driver (llvmpipe included) and every desktop driver provides. Entry
// points come straight from libGL through the vendor-neutral dispatch, which
// routes them to whichever context is current (GLX window or EGL offscreen).

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
