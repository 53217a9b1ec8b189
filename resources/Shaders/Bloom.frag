#version 300 es
// The bloom chain. Prefilter: keep only what is brighter than the threshold, at a quarter of the
// screen, every texel of the scene read once. Down: halve the previous level, averaging the 4 x 4
// texels under the output's footprint in four bilinear taps. Up: enlarge the coarser result with a
// tent in four bilinear taps; the pass blends it over the level itself with the scatter as alpha,
// so the chain needs no second set of targets. Finish: the softened first level and the enlarged
// result of the second, mixed into the finished bloom.
precision highp float;

in vec2 vUv;

uniform sampler2D uSource;  // the level read: the scene, the finer level, or the coarser result
uniform vec2 uTexel;        // one texel of uSource in texture coordinates
uniform sampler2D uFine;    // finish only: the prefiltered first level
uniform vec2 uFineTexel;    // one texel of uFine
uniform int uMode;          // 0 prefilter, 1 down, 2 up, 3 finish
uniform float uThreshold;
uniform float uScatter;

out vec4 fragColor;

// Half floats overflow at 65504; a stray huge value must not flood the chain.
const float MaxValue = 60000.0;

vec3 Bright(vec3 c) {
    c = min(c, vec3(MaxValue));
    float peak = max(c.r, max(c.g, c.b));
    // A hard knee: colours at or below the threshold contribute nothing at all.
    return c * (max(peak - uThreshold, 0.0) / max(peak, 1e-4));
}

vec3 Sample(vec2 offset) {
    return texture(uSource, vUv + offset * uTexel).rgb;
}

// Each tap sits on a texel corner and averages one 2 x 2 quarter of the footprint.
vec3 Down() {
    return (Sample(vec2(-1.0, -1.0)) + Sample(vec2(1.0, -1.0)) +
            Sample(vec2(-1.0, 1.0)) + Sample(vec2(1.0, 1.0))) * 0.25;
}

// The output texel covers 4 x 4 scene texels; each tap averages one 2 x 2 quarter of them, so a
// thin bright line is caught wherever it lies, and the threshold sees the same 2 x 2 averages a
// half-size prefilter would.
vec3 Prefilter() {
    return (Bright(Sample(vec2(-1.0, -1.0))) + Bright(Sample(vec2(1.0, -1.0))) +
            Bright(Sample(vec2(-1.0, 1.0))) + Bright(Sample(vec2(1.0, 1.0)))) * 0.25;
}

// A 3 x 3 tent in four bilinear taps, each half a texel off diagonally.
vec3 Tent4(sampler2D source, vec2 texel) {
    vec2 h = texel * 0.5;
    return (texture(source, vUv + vec2(-h.x, -h.y)).rgb + texture(source, vUv + vec2(h.x, -h.y)).rgb +
            texture(source, vUv + vec2(-h.x, h.y)).rgb + texture(source, vUv + vec2(h.x, h.y)).rgb) * 0.25;
}

void main() {
    if (uMode == 0) {
        fragColor = vec4(Prefilter(), 1.0);
    } else if (uMode == 1) {
        fragColor = vec4(Down(), 1.0);
    } else if (uMode == 2) {
        fragColor = vec4(Tent4(uSource, uTexel), uScatter);
    } else {
        fragColor = vec4(mix(Tent4(uFine, uFineTexel), texture(uSource, vUv).rgb, uScatter), 1.0);
    }
}
