// Freeing what the resource cache (resources.h) keeps, between scenes and on a memory warning:
//
//   Resources::UnloadUnused();   // the memory cleaner, after every scene load and race
//
// `Resources::ClearCache` forgets everything at once; this keeps what is still of use.
#pragma once

namespace Resources {

// Frees the cached assets that nothing besides the cache holds any more (meshes, sounds and
// settings made by generators or read from files). Templates stay cached: they are the compiled
// text of their files and generators, and the next scene or race in a row builds its objects
// from the same ones.
void UnloadUnused();

}  // namespace Resources
