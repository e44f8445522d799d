// A pass that reads its source once per pixel, written as two functions so that the renderer can fold
// a run of such passes into one: foldUv(uv) says where in the source the pixel reads, foldColor(c) what
// it makes of the colour it read. Folded, the passes' functions are chained in one program (the
// renderer defines APNEA_FOLDED and writes that main); alone, this is its main. Included last.

#if defined(FRAGMENT_SHADER) && !defined(APNEA_FOLDED)
void main() {
    fragColor = foldColor(texture(_MainTex, foldUv(v_UV)));
}
#endif
