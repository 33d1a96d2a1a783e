// GL state that only the desktop's GL has. Shared drawing code sets it
// through these calls; on the desktop they set it, while the handheld's
// software GL has no blend, alpha or depth functions, no point size or line
// width and no light model, so its forms of these calls do nothing.
#pragma once

// Blending with GL_ONE, GL_ONE when additive, else by source alpha.
void SetBlendFunction(bool additive);
// Fragments pass the alpha test when their alpha is above `threshold`.
void SetAlphaTestAbove(float threshold);
// Fragments pass the depth test when nearer (or, with `orEqual`, as near).
void SetDepthTestNearer(bool orEqual);
// Lighting lights front faces only.
void SetOneSidedLighting();
void SetPointSize(float size);
void SetLineWidth(float width);
