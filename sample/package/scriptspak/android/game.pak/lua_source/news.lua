-- The update (sample/update) brings a package with a newer copy of this module.
return "Welcome! Click the ground to walk, and a jelly to fight it."
