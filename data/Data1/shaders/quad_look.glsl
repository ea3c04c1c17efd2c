// The look of each quad type, shared by the quad shaders of every GLSL version. The including
// file defines SAMPLE(uv) for its version's texture lookup.
uniform sampler2D tex0;
uniform vec4 col;
uniform vec4 col2;
uniform int typ;
uniform vec2 ud;
uniform ivec2 udi;
uniform int grayscale;

vec4 QuadLook(vec2 uv) {
    vec4 t = SAMPLE(uv);
    vec4 c;
    if (typ == 2) {
        // Bitmap glyphs: coverage in red (one-channel textures) and alpha (RGBA textures).
        float a = t.r * t.a;
        c = vec4(col.rgb, col.a * a);
        if (udi.x == 1) c.rgb *= a;
    } else if (typ == 3) {
        c = mix(col, col2, uv.y) * t;
    } else if (typ == 4) {
        // Distance-field glyphs: the edge at one half, softened by a quarter of ud.x (the
        // fonts' range: wider for larger scales, whose fields are magnified more).
        float d = t.r * t.a;
        float s = max(ud.x * 0.25, 0.01);
        float a = smoothstep(0.5 - s, 0.5 + s, d);
        c = vec4(col.rgb, col.a * a);
        if (udi.x == 1) {
            float inner = smoothstep(ud.y - s, ud.y + s, d);
            c = vec4(col.rgb * inner, col.a * a);
        }
    } else {
        // 0: the tint over the white texture; 1: texture times tint.
        c = t * col;
    }
    if (grayscale == 1) {
        float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
        c.rgb = vec3(g);
    }
    return c;
}
