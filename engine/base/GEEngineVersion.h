#pragma once
// The engine's version text, reported by the configuration under "engine.version".

namespace ge {

const char* engineVersion();

} // namespace ge
