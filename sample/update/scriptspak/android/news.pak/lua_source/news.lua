-- A downloaded package is opened after the shipped ones, so this copy of the module is the one that runs.
return "These scripts have been updated. Click the ground to walk, and a jelly to fight it."
