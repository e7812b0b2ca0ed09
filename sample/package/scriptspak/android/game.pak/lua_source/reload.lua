-- Runs after every update but the first, when the runtime has forgotten all loaded modules.
print("reload")
