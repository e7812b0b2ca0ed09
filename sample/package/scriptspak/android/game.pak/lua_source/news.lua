-- The update (sample/update) brings a package with a newer copy of this module.
return "These are the scripts that came with the package."
