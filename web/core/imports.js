// The module's imports from the page (page_calls.h): the linker takes every other symbol
// that the core leaves undefined as a mistake.
mergeInto(LibraryManager.library, {
  kv_source_read: function () {},
});
