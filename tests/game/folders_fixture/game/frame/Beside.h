// A frame header that includes only its own folder.
