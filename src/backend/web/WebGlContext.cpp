/*
 * Makes the canvas's WebGL context and replaces its getShaderParameter, so that compile checks can
 * be answered at once and asked for real later. The order is Request, TrustShaders(true), the
 * renderer's creation, TrustShaders(false), CheckShaders; the state they share hangs on
 * Module.shardwickShaders.
 */
#include "backend/web/WebGlContext.h"

#include <emscripten.h>

#include <cstdio>

EM_JS(void, shardwick_request_context, (), {
  var canvas = Module.canvas;
  var gl = canvas && canvas.getContext && canvas.getContext('webgl', {alpha: false, depth: false, stencil: false, antialias: false});
  if (!gl) return;
  var asked = gl.getShaderParameter;
  var shaders = Module.shardwickShaders = {trusting: false, taken: []};
  gl.getShaderParameter = function(shader, name) {
    // Queries other than COMPILE_STATUS reach the browser even while trusting.
    if (!shaders.trusting || name !== gl.COMPILE_STATUS) return asked.call(gl, shader, name);
    shaders.taken.push(shader);
    return true;
  };
  shaders.failed = function() {
    // Goes through asked, the browser's own function, so the answers are real whatever trusting
    // says.
    var failed = shaders.taken.filter(function(s) { return !asked.call(gl, s, gl.COMPILE_STATUS); }).length;
    // Emptied so that a second check does not count the same shaders again.
    shaders.taken = [];
    return failed;
  };
});

EM_JS(void, shardwick_trust_shaders, (int on), {
  if (Module.shardwickShaders) Module.shardwickShaders.trusting = !!on;
});

EM_JS(int, shardwick_failed_shaders, (), {
  return Module.shardwickShaders ? Module.shardwickShaders.failed() : 0;
});

namespace backend {

void WebGlContext::Request() { shardwick_request_context(); }

void WebGlContext::TrustShaders(bool on) { shardwick_trust_shaders(on ? 1 : 0); }

// SDL's shaders are plain GLSL ES that every WebGL compiles; one that did not would leave the
// canvas blank, so it is said.
void WebGlContext::CheckShaders() {
  const int failed = shardwick_failed_shaders();
  if (failed > 0) std::fprintf(stderr, "shardwick: %d of the renderer's shaders did not compile\n", failed);
}

}  // namespace backend
