#version 300 es
// The bloom chain. Prefilter: keep only what is brighter than the threshold, at half size.
// Down: halve the previous level with a 13-texel footprint. Up: enlarge the coarser result with a
// tent filter and blend it over the matching finer level by the scatter.
precision highp float;

in vec2 vUv;

uniform sampler2D uSource;  // the level read: the scene, the finer level, or the coarser result
uniform sampler2D uFine;    // up only: the finer level of the down chain
uniform vec2 uTexel;        // one texel of uSource in texture coordinates
uniform int uMode;          // 0 prefilter, 1 down, 2 up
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

vec3 Down() {
    vec3 corners = Sample(vec2(-1.0, -1.0)) + Sample(vec2(1.0, -1.0)) +
                   Sample(vec2(-1.0, 1.0)) + Sample(vec2(1.0, 1.0));
    return (Sample(vec2(0.0)) * 4.0 + corners) / 8.0;
}

vec3 Prefilter() {
    vec3 corners = Bright(Sample(vec2(-1.0, -1.0))) + Bright(Sample(vec2(1.0, -1.0))) +
                   Bright(Sample(vec2(-1.0, 1.0))) + Bright(Sample(vec2(1.0, 1.0)));
    return (Bright(Sample(vec2(0.0))) * 4.0 + corners) / 8.0;
}

vec3 Tent() {
    vec3 c = Sample(vec2(0.0)) * 4.0;
    c += (Sample(vec2(-1.0, 0.0)) + Sample(vec2(1.0, 0.0)) +
          Sample(vec2(0.0, -1.0)) + Sample(vec2(0.0, 1.0))) * 2.0;
    c += Sample(vec2(-1.0, -1.0)) + Sample(vec2(1.0, -1.0)) +
         Sample(vec2(-1.0, 1.0)) + Sample(vec2(1.0, 1.0));
    return c / 16.0;
}

void main() {
    vec3 c;
    if (uMode == 0) {
        c = Prefilter();
    } else if (uMode == 1) {
        c = Down();
    } else {
        c = mix(texture(uFine, vUv).rgb, Tent(), uScatter);
    }
    fragColor = vec4(c, 1.0);
}
