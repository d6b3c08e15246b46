#pragma once
// The page canvas's WebGL context, made before SDL makes its renderer on it (the same canvas
// gives the same context back; the attributes are those SDL asks for: a 2D renderer needs no
// depth or stencil buffer). SDL's renderer compiles all of its shaders when it is made and asks
// after each one whether it compiled: each answer waits for the GPU process, most of a tenth
// of a second in all under software GL. While shaders are trusted each is taken as compiled,
// so the GPU process compiles them while the page goes on with its start; CheckShaders asks
// for the real answers once they are in.
namespace backend {

class WebGlContext {
 public:
  static void Request();
  // On while SDL makes its renderer only.
  static void TrustShaders(bool on);
  // Says on stderr how many trusted shaders did not compile after all.
  static void CheckShaders();
};

}  // namespace backend
