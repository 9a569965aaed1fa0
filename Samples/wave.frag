// Vorlane's sample bar background: two colours washing across the bar in a slow diagonal
// wave, brightened around the pointer once the bar has seen it.
precision mediump float;

uniform vec2 uResolution;
uniform float uTime;
uniform vec4 uColorA;
uniform vec4 uColorB;
uniform float uPointerActive;
uniform vec2 uPointer;

void main() {
    vec2 uv = gl_FragCoord.xy / uResolution;
    float wave = 0.5 + 0.5 * sin((uv.x * 3.0 + uv.y * 2.0) * 6.28318 + uTime);
    vec4 colour = mix(uColorA, uColorB, wave);
    if (uPointerActive > 0.5) {
        float dist = distance(gl_FragCoord.xy, uPointer) / min(uResolution.x, uResolution.y);
        float glow = smoothstep(0.35, 0.0, dist);
        colour = mix(colour, vec4(1.0, 1.0, 1.0, colour.a), glow * 0.85);
    }
    gl_FragColor = colour;
}
