// JavaScript helpers that SDL's browser audio calls into; the compiler's own SDL build would
// pull them in, ours (from Debian's sources) asks for them here.
mergeInto(LibraryManager.library, {
  dicebattle_web_link_sdl_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  dicebattle_web_link_sdl_helpers: function () {},
});
