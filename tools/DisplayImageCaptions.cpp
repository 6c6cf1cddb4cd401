// Caption texts by language: en, de, zh, it, es, sv, pl, tr, pt, el, no, ja, ru, ko, fr.
#include "tools/DisplayImageCaptions.h"

#include <array>

#include "base/FolderPaths.h"

namespace {

using Row = std::array<std::string_view, qv::kRecorderLanguages>;

// One row per caption, in the order of Caption.
constexpr std::array<Row, static_cast<std::size_t>(Caption::Count)> kCaptions = {{
    {"", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
    {"Main menu", "Hauptmenü", "Main menu", "Menu principale", "Menú principal", "Huvudmeny", "Menu główne", "Ana menü",
     "Menu principal", "Κύριο μενού", "Hovedmeny", "Main menu", "Главное меню", "Main menu", "Menu principal"},
    {"Start", "Start", "Start", "Avvio", "Iniciar", "Starta", "Start", "Başlat", "Iniciar", "Έναρξη", "Start", "Start",
     "Пуск", "Start", "Démarrer"},
    {"Settings", "Einstellungen", "Settings", "Impostazioni", "Ajustes", "Inställningar", "Ustawienia", "Ayarlar",
     "Definições", "Ρυθμίσεις", "Innstillinger", "Settings", "Настройки", "Settings", "Réglages"},
    {"Lift ID", "Aufzugs-ID", "Lift ID", "ID ascensore", "ID ascensor", "Hiss-ID", "ID windy", "Asansör ID",
     "ID elevador", "Κωδ. ανελκυστήρα", "Heis-ID", "Lift ID", "ID лифта", "Lift ID", "ID ascenseur"},
    {"Limit values", "Grenzwerte", "Limit values", "Valori limite", "Valores límite", "Gränsvärden",
     "Wartości graniczne", "Sınır değerler", "Valores limite", "Όρια", "Grenseverdier", "Limit values",
     "Предельные значения", "Limit values", "Valeurs limites"},
    {"Compare", "Vergleich", "Compare", "Confronto", "Comparar", "Jämför", "Porównaj", "Karşılaştır", "Comparar",
     "Σύγκριση", "Sammenlign", "Compare", "Сравнение", "Compare", "Comparer"},
    {"Curves", "Kurven", "Curves", "Curve", "Curvas", "Kurvor", "Krzywe", "Eğriler", "Curvas", "Καμπύλες", "Kurver",
     "Curves", "Кривые", "Curves", "Courbes"},
    {"Jerk", "Ruck", "Jerk", "Strappo", "Sacudida", "Ryck", "Szarpnięcie", "Sarsıntı", "Solavanco", "Τίναγμα", "Rykk",
     "Jerk", "Рывок", "Jerk", "À-coup"},
    {"Not OK", "Nicht OK", "Not OK", "Non OK", "No OK", "Ej OK", "Nie OK", "OK değil", "Não OK", "Όχι OK", "Ikke OK",
     "Not OK", "Не OK", "Not OK", "Non OK"},
    {"Measuring", "Messung läuft", "Measuring", "Misura in corso", "Midiendo", "Mäter", "Pomiar", "Ölçülüyor",
     "A medir", "Μέτρηση", "Måler", "Measuring", "Измерение", "Measuring", "Mesure en cours"},
    {"Results", "Ergebnisse", "Results", "Risultati", "Resultados", "Resultat", "Wyniki", "Sonuçlar", "Resultados",
     "Αποτελέσματα", "Resultater", "Results", "Результаты", "Results", "Résultats"},
    {"Preparing", "Vorbereitung", "Preparing", "Preparazione", "Preparando", "Förbereder", "Przygotowanie",
     "Hazırlanıyor", "A preparar", "Προετοιμασία", "Forbereder", "Preparing", "Подготовка", "Preparing",
     "Préparation"},
    {"Velocity", "Geschwindigkeit", "Velocity", "Velocità", "Velocidad", "Hastighet", "Prędkość", "Hız", "Velocidade",
     "Ταχύτητα", "Hastighet", "Velocity", "Скорость", "Velocity", "Vitesse"},
    {"Acceleration", "Beschleunigung", "Acceleration", "Accelerazione", "Aceleración", "Acceleration",
     "Przyspieszenie", "İvme", "Aceleração", "Επιτάχυνση", "Akselerasjon", "Acceleration", "Ускорение",
     "Acceleration", "Accélération"},
    {"Distance", "Strecke", "Distance", "Distanza", "Distancia", "Sträcka", "Droga", "Mesafe", "Distância",
     "Απόσταση", "Strekning", "Distance", "Путь", "Distance", "Distance"},
    {"Delete", "Löschen", "Delete", "Elimina", "Borrar", "Radera", "Usuń", "Sil", "Apagar", "Διαγραφή", "Slett",
     "Delete", "Удалить", "Delete", "Supprimer"},
    {"View", "Ansicht", "View", "Vista", "Ver", "Visa", "Widok", "Görünüm", "Ver", "Προβολή", "Vis", "View",
     "Просмотр", "View", "Affichage"},
    {"Too low", "Zu niedrig", "Too low", "Troppo basso", "Demasiado bajo", "För lågt", "Za nisko", "Çok düşük",
     "Muito baixo", "Πολύ χαμηλό", "For lavt", "Too low", "Слишком низко", "Too low", "Trop bas"},
    {"Too high", "Zu hoch", "Too high", "Troppo alto", "Demasiado alto", "För högt", "Za wysoko", "Çok yüksek",
     "Muito alto", "Πολύ υψηλό", "For høyt", "Too high", "Слишком высоко", "Too high", "Trop haut"},
    {"Language", "Sprache", "Language", "Lingua", "Idioma", "Språk", "Język", "Dil", "Idioma", "Γλώσσα", "Språk",
     "Language", "Язык", "Language", "Langue"},
    {"More", "Weitere", "More", "Altre", "Más", "Fler", "Więcej", "Daha fazla", "Mais", "Περισσότερα", "Flere", "More",
     "Ещё", "More", "Plus"},
}};

}  // namespace

// Looks up the caption's row and the language's column. Any number beyond the table, in either
// direction, gives an empty view instead of indexing out of range. The views point into the
// constant table, so they stay valid for the whole run. For example, Caption::Jerk with language 1
// is row 8, column 1: "Ruck".
std::string_view CaptionText(Caption caption, int language) {
  // Converting to std::size_t makes any enum value below zero wrap to a huge number, so the single
  // upper-bound check below rejects it too. Count is exactly the table size and is rejected as
  // well.
  const auto row = static_cast<std::size_t>(caption);
  // `language` is signed, so it needs both bounds checked. The table has one column per recorder
  // language, the same constant that sizes Row.
  if (row >= kCaptions.size() || language < 0 || language >= qv::kRecorderLanguages) return {};
  // Columns follow the language order of the file's header. Language 2 (Chinese), 11 (Japanese)
  // and 13 (Korean) therefore hold the English text. Caption::None has a row of its own, filled
  // with empty texts.
  return kCaptions[row][static_cast<std::size_t>(language)];
}
