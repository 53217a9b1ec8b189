#include "SDFShape.vert"
// Vector shapes inside UI elements: the UI vertex list carries the same record as the field's
// meshes (its fifth channel, the tangent slot, holds the third gradient vector), so the field's
// stage serves unchanged.
