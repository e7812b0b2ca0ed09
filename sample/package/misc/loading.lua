-- Which of the game's languages a device gets.
LanguageMapTable = { English = "en", ChineseSimplified = "zh" }
default_language = "en"
