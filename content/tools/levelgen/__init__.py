"""The level generator's parts: course geometry, level building, props and canvases,
the engine's registry as read from the sources, content checks and previews."""
