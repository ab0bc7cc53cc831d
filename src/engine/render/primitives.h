// Procedural primitives: unit shapes centred on the origin, flat-shaded where they have edges.
//
// Each call builds a fresh mesh (white vertex colours, uvs 0..1 per face) with its own id; the Shared*
// variants return one cached instance per process for drawing many copies of the same shape.
#pragma once

#include "engine/render/mesh.h"

namespace tw {

// Cube of edge 1, six faces with their own normals.
Mesh MakeCube();
// Flat plane on X/Z facing +Y, `width` along X and `depth` along Z, split into `divisions` cells a side.
Mesh MakePlane(float width = 10.0f, float depth = 10.0f, int divisions = 1);
// Quad on X/Y of 1 x 1 facing -Z (towards a camera looking along +Z).
Mesh MakeQuad();
// UV sphere of radius 0.5 with smooth normals; `segments` around (at least 3), `rings` top to bottom.
Mesh MakeSphere(int segments = 16, int rings = 10);
// Cylinder along Y of radius 0.5 from y = -0.5 to 0.5; smooth sides, flat caps.
// Without `caps` the ends are open (a trunk whose ends are in the ground and in the crown).
Mesh MakeCylinder(int segments = 16, bool caps = true);
// Cone along Y of base radius 0.5 at y = -0.5 and tip at y = 0.5; flat-shaded sides, a flat base unless
// `base` is false (a cone standing on the ground, whose base is never seen).
Mesh MakeCone(int segments = 16, bool base = true);

// Cached unit primitives (built on first use).
MeshRef SharedCube();
MeshRef SharedQuad();
MeshRef SharedSphere();
MeshRef SharedCylinder();

}  // namespace tw
