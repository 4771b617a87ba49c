/*
 * Registers a clip maker as the resource provider for one path prefix.
 */
#include "content/sounds/sound_synthesis.h"

#include <utility>

#include "engine/runtime/resources.h"

namespace SoundSynthesis {

void ProvideClips(std::string prefix, Ptr<AudioClip> (*clip)(std::string_view name)) {
  // The length is read before `prefix` is moved from, which leaves its contents unspecified.
  const size_t skip = prefix.size();
  Resources::RegisterProvider(
      std::move(prefix), [clip, skip](std::string_view path, const TypeInfo& type) -> Ptr<Object> {
        if (&type != &AudioClip::StaticType()) return nullptr;
        return clip(path.substr(skip));
      });
}

}  // namespace SoundSynthesis
