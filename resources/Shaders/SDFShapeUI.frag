#include "SDFShape.frag"
// The UI variant evaluates the same shapes as the field's "SDFShape".
