#pragma once

namespace controls {

// Registers every class of this folder with the component factory by its class name.
// Safe to call more than once.
void registerControlClasses();

} // namespace controls
