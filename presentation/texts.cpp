/*
 * Holds the on-screen texts as constant rows of language and text, wraps the rows in named
 * TextTable objects and implements the lookups over them. A lookup passes the system language
 * through rowLanguage, takes the matching row from the table or from the base table it builds on,
 * and otherwise falls back to English. A compile-time check over kAll proves that the English row
 * exists. format then fills numbered places such as {0}. The water hint stands apart: its table is
 * outside kAll, it has no English fallback, and its arrows are added in code. The data is
 * constant, so lookups may come in any order.
 */
#include "presentation/texts.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

// The rows as the game has always shown them, character for character: odd spacing, missing
// spaces and trailing blanks are part of the texts.

namespace texts {
namespace {

using L = tw::SystemLanguage;

// A row pairs a language with its text, and its position in the array shows up in languages(),
// which reports rows as they stand. The rows use the single key Chinese; Simplified and
// Traditional are not keys here, which is why lookups pass the system language through rowLanguage
// before they compare. The array has static storage because the TextTable made from it further
// down refers to it: tables of different lengths share one type and cannot hold the rows
// themselves.
constexpr TextRow k_getNatureWorldTopText[] = {
    {L::English, "Forest"}, {L::French, "Forêt"},    {L::Arabic, "غابة"},
    {L::Dutch, "Bos"},      {L::German, "Wald"},     {L::Italian, "Foresta"},
    {L::Japanese, "森林"},  {L::Polish, "Las"},      {L::Portuguese, "Floresta"},
    {L::Russian, "лес"},    {L::Spanish, "Bosque"},  {L::Turkish, "Orman"},
    {L::Chinese, "森林"},   {L::Vietnamese, "Rừng"},
};
constexpr TextRow k_getDesertWorldTopText[] = {
    {L::English, "Desert"},    {L::French, "désert"},     {L::Arabic, "صحراء"},
    {L::Dutch, "Woestijn"},    {L::German, "Wüste"},      {L::Italian, "Deserto"},
    {L::Japanese, "砂漠"},     {L::Polish, "Pustynia"},   {L::Portuguese, "Deserto"},
    {L::Russian, "пустынный"}, {L::Spanish, "Desierto"},  {L::Turkish, "Çöl"},
    {L::Chinese, "沙漠"},      {L::Vietnamese, "Sa mạc"},
};
constexpr TextRow k_getSnowyWorldTopText[] = {
    {L::English, "Snowy"}, {L::French, "Neige"},        {L::Arabic, "ثلج"},
    {L::Dutch, "Sneeuw"},  {L::German, "Schnee"},       {L::Italian, "La neve"},
    {L::Japanese, "雪"},   {L::Polish, "Śnieg"},        {L::Portuguese, "Neve"},
    {L::Russian, "Снег"},  {L::Spanish, "Nieve"},       {L::Turkish, "Kar"},
    {L::Chinese, "雪"},    {L::Vietnamese, "Có tuyết"},
};
constexpr TextRow k_getWorldText[] = {
    {L::English, "World"}, {L::French, "Monde"},        {L::Arabic, "العالمية"},
    {L::Dutch, "Wereld"},  {L::German, "Welt"},         {L::Italian, "Mondo"},
    {L::Japanese, "世界"}, {L::Polish, "Świat"},        {L::Portuguese, "Mundo"},
    {L::Russian, "Мир"},   {L::Spanish, "Mundo"},       {L::Turkish, "Dünya"},
    {L::Chinese, "世界"},  {L::Vietnamese, "Thế giới"},
};
constexpr TextRow k_getExitText[] = {
    {L::English, "Exit"},  {L::French, "Sortie"},        {L::Arabic, "ىخرج"},
    {L::Dutch, "Uitgang"}, {L::German, "Ausgang"},       {L::Italian, "Uscita"},
    {L::Japanese, "出口"}, {L::Polish, "Wyjście"},       {L::Portuguese, "Saída"},
    {L::Russian, "Выход"}, {L::Spanish, "Salida"},       {L::Turkish, "çıkış"},
    {L::Chinese, "出口"},  {L::Vietnamese, "Lối thoát"},
};
constexpr TextRow k_getAreYouSureText[] = {
    {L::English, "Are You Sure .. ?"},
    {L::French, "Êtes-vous sûr .. ?"},
    {L::Arabic, "هل أنت واثق .. ؟"},
    {L::Dutch, "Weet je het zeker .. ?"},
    {L::German, "Bist du sicher .. ?"},
    {L::Italian, "Sei sicuro .. ?"},
    {L::Japanese, "本気ですか .. ？"},
    {L::Polish, "Jesteś pewny .. ?"},
    {L::Portuguese, "Você tem certeza .. ?"},
    {L::Russian, "Ты уверен .. ?"},
    {L::Spanish, "Estás seguro .. ?"},
    {L::Turkish, "Emin misiniz .. ?"},
    {L::Chinese, "你确定 .. ？"},
    {L::Vietnamese, "Bạn có chắc không .. ?"},
};
constexpr TextRow k_getRateUsText[] = {
    {L::English, "Rate Us"},
    {L::French, "Évaluez nous"},
    {L::Arabic, "قيمنا"},
    {L::Dutch, "Beoordeel ons"},
    {L::German, "Bewerten Sie uns"},
    {L::Italian, "Valutaci"},
    {L::Japanese, "評価"},
    {L::Polish, "Oceń nas"},
    {L::Portuguese, "Nos avalie"},
    {L::Russian, "Оцените нас"},
    {L::Spanish, "Nos califica"},
    {L::Turkish, "Bizi değerlendirin"},
    {L::Chinese, "为我们评分"},
    {L::Vietnamese, "Đánh giá chúng tôi"},
};
// Separate from howToPlayOkText, with other words in several languages: German has "okay" here and
// "Los!" there. An edit to one table does not reach the other.
constexpr TextRow k_getOkayText[] = {
    {L::English, "Okay"},   {L::French, "d'accord"},   {L::Arabic, "حسنا"},
    {L::Dutch, "oke"},      {L::German, "okay"},       {L::Italian, "Va bene"},
    {L::Japanese, "はい"},  {L::Polish, "w porządku"}, {L::Portuguese, "OK"},
    {L::Russian, "Хорошо"}, {L::Spanish, "Bueno"},     {L::Turkish, "Tamam"},
    {L::Chinese, "好的"},   {L::Vietnamese, "đuợc"},
};
// No Dutch row: Dutch shows the English "Later".
constexpr TextRow k_getLaterText[] = {
    {L::English, "Later"},          {L::French, "Plus tard"},      {L::Arabic, "في وقت لاحق"},
    {L::German, "Später"},          {L::Italian, "Dopo"},          {L::Japanese, "後で"},
    {L::Polish, "Później"},         {L::Portuguese, "Mais tarde"}, {L::Russian, "Позже"},
    {L::Spanish, "Luego"},          {L::Turkish, "Sonra"},         {L::Chinese, "后来"},
    {L::Vietnamese, "Một lát sau"},
};
// Only the title of the locked notice. The condition is spelled out in the two description tables
// below, 80 Forest stars for one world and 40 Desert stars for the next.
constexpr TextRow k_getWorldLockedText[] = {
    {L::English, "World Locked"},       {L::French, "Monde verrouillé"},
    {L::Arabic, "العالم مقفل"},         {L::Dutch, "Wereld op slot"},
    {L::German, "Welt gesperrt"},       {L::Italian, "Mondo bloccato"},
    {L::Japanese, "世界ロック"},        {L::Polish, "Świat zablokowany"},
    {L::Portuguese, "Mundo bloqueado"}, {L::Russian, "Мир закрыт"},
    {L::Spanish, "Mundo bloqueado"},    {L::Turkish, "Dünya Kilitli"},
    {L::Chinese, "世界锁定"},           {L::Vietnamese, "Thế giới bị khóa"},
};
// Neighbouring string literals are joined by the compiler with nothing between them, so the blank
// at the end of a piece is what parts the words. In the English row "help a " and "developer out"
// give "help a developer out"; without that blank they would run together. Keep it when a row is
// wrapped again.
constexpr TextRow k_getRateUsDescriptionText[] = {
    {L::English,
     "We hope you're enjoying our game.Will you please take a moment to rate it ..? C'mon help a "
     "developer out ... Thanks"},
    {L::French,
     "Nous espérons que vous apprécierez notre jeu. S'il vous plaît prenez un moment pour le noter "
     "..? Allez aider un développeur ... Merci"},
    {L::Arabic,
     "نتمنى أن تستمتعوا بلعبتنا. هل من الممكن أن تأخذ لحظة لتقييمها ..؟ هيا مساعدة مطور خارج ... "
     "شكرا"},
    {L::Dutch,
     "We hopen dat je geniet van ons spel. Wil je alsjeblieft een moment nemen om het te "
     "beoordelen ..? Kom op, help een ontwikkelaar ... Bedankt"},
    {L::German,
     "Wir hoffen, dass Sie unser Spiel genießen. Nehmen Sie sich bitte einen Moment Zeit, um es zu "
     "bewerten. Komm 'mal einem Entwickler aus ... Danke"},
    {L::Italian,
     "Speriamo che ti piaccia il nostro gioco. Ti prego, prenditi un momento per valutarlo ...? "
     "Dai, aiuta uno sviluppatore ... Grazie"},
    {L::Japanese,
     "あなたは私たちのゲームを楽しんでいることを願っています。 "
     "開発者を助けてください...ありがとう"},
    {L::Polish,
     "Mamy nadzieję, że podoba ci się nasza gra. Czy poświęcisz chwilę, aby ją ocenić? Chodź, "
     "pomóż programistom ... Dzięki"},
    {L::Portuguese,
     "Esperamos que você esteja gostando do nosso jogo. Por favor, reserve um momento para "
     "avaliá-lo ..? Vamos ajudar um desenvolvedor para fora ... Obrigado"},
    {L::Russian,
     "Мы надеемся, что вам понравится наша игра. Будете ли вы потратить минутку, чтобы оценить ее? "
     ".. C'mon помогите разработчику ... Спасибо"},
    {L::Spanish,
     "Esperamos que disfrutes de nuestro juego. ¿Podrías tomarte un momento para calificarlo? "
     "Vamos a ayudar a un desarrollador a salir ... Gracias"},
    {L::Turkish,
     "Umarız oyunumuzun tadını çıkarırsınız. Lütfen bunu değerlendirmek için bir dakikanızı ayırın "
     "..? Bir geliştiriciye yardım edin ... Teşekkürler"},
    {L::Chinese, "我们希望你喜欢我们的游戏，请你花点时间评分..？ 来吧，帮助开发者......谢谢"},
    {L::Vietnamese,
     "Chúng tôi hy vọng bạn thích trò chơi của chúng tôi. Bạn có vui lòng dành chút thời gian để "
     "đánh giá nó không ..? Hãy giúp đỡ một nhà phát triển ... Cảm ơn"},
};
// The 80 is written into each of the 14 rows instead of being a {0} place, so a change of the
// required stars means editing every row, and nothing in this table ties the number to the rule
// that opens the world. The rows also carry a line break after the dots, which adds an empty last
// line to the label's text.
constexpr TextRow k_getWorldLockedDescriptionText[] = {
    {L::English, "Get minimum of 80 stars in Forest World to unlock this world . . .\n"},
    {L::French, "Obtenez au moins 80 étoiles dans Forest World pour débloquer ce monde. . .\n"},
    {L::Arabic, "احصل على 80 نجمة على الأقل في Forest World لفتح هذا العالم. . .\n"},
    {L::Dutch, "Ontvang minimum 80 sterren in Forest World om deze wereld te ontgrendelen. . .\n"},
    {L::German, "Erhalte mindestens 80 Sterne in Forest World, um diese Welt zu öffnen. . .\n"},
    {L::Italian,
     "Ottieni un minimo di 80 stelle in Forest World per sbloccare questo mondo. . .\n"},
    {L::Japanese, "この世界のロックを解除するには、自然界で最低80個の星を取得します。 。 。\n"},
    {L::Polish, "Zdobądź minimum 80 gwiazd w świecie przyrody, aby odblokować ten świat. . .\n"},
    {L::Portuguese,
     "Obter um mínimo de 80 estrelas no mundo da Forestza para desbloquear este mundo. . .\n"},
    {L::Russian, "Получите минимум 80 звезд в мире природы, чтобы открыть этот мир. , ,\n"},
    {L::Spanish,
     "Obtén un mínimo de 80 estrellas en el mundo de la naturaleza para desbloquear este mundo. . "
     ".\n"},
    {L::Turkish, "Bu dünyanın kilidini açmak için doğa dünyasında en az 80 yıldız alın. . .\n"},
    {L::Chinese, "在自然界中获得至少80颗星，以解锁这个世界。。。\n"},
    {L::Vietnamese, "Nhận tối thiểu 80 sao trong Thế giới rừng để mở khóa thế giới này. . . \n "},
};
// The same pattern as the description above, with 40 stars and the Desert world. Here too the
// number is part of the wording in every row and has to be changed by hand in all 14.
constexpr TextRow k_getSnowLockedDescriptionText[] = {
    {L::English, "Get minimum of 40 stars in Desert World to unlock this world . . .\n"},
    {L::French,
     "Obtenez au moins 40 étoiles dans le monde du désert pour débloquer ce monde. . .\n"},
    {L::Arabic, "احصل على 40 نجمة على الأقل في عالم الصحراء لفتح هذا العالم. . .\n"},
    {L::Dutch, "Ontvang minimaal 40 sterren in de woestijn om deze wereld te ontgrendelen. . .\n"},
    {L::German,
     "Erreiche mindestens 40 Sterne in der Wüstenwelt, um diese Welt freizuschalten. . .\n"},
    {L::Italian,
     "Ottieni un minimo di 40 stelle nel mondo del deserto per sbloccare questo mondo. . .\n"},
    {L::Japanese,
     "この世界のロックを解除するには、砂漠の世界で最低40の星を獲得してください。 。 。\n"},
    {L::Polish, "Zdobądź minimum 40 gwiazd w pustynnym świecie, aby odblokować ten świat. . .\n"},
    {L::Portuguese,
     "Obter um mínimo de 40 estrelas no mundo do deserto para desbloquear este mundo. . .\n"},
    {L::Russian, "Получите минимум 40 звезд в мире пустыни, чтобы открыть этот мир. , ,\n"},
    {L::Spanish,
     "Obtén un mínimo de 40 estrellas en el mundo desértico para desbloquear este mundo. . .\n"},
    {L::Turkish, "Bu dünyanın kilidini açmak için çöl dünyasında en az 40 yıldız alın. . .\n"},
    {L::Chinese, "在沙漠世界中至少获得40颗星，以解锁这个世界。。。\n"},
    {L::Vietnamese, "Nhận tối thiểu 40 sao trong Thế giới sa mạc để mở khóa thế giới này. . . \n"},
};
// Only the English and French rows contain a line break; the others are one line, so the label has
// to cope with both shapes.
constexpr TextRow k_getLevelsUnlockedText[] = {
    {L::English, "All levels are \n Unlocked"},
    {L::French, "Tous les niveaux \n DÉVERROUILLÉ"},
    {L::Arabic, "جميع المستويات فتحها"},
    {L::Dutch, "Alle niveaus ONTGRENDELD"},
    {L::German, "Alle Ebenen sind ENTSPERRT"},
    {L::Italian, "Tutti i livelli SBLOCCATI"},
    {L::Japanese, "すべてのレベルがロックされていない"},
    {L::Polish, "Wszystkie poziomy odblokowane"},
    {L::Portuguese, "Todos os níveis desbloqueados"},
    {L::Russian, "Все уровни разблокированы"},
    {L::Spanish, "Todos los niveles desbloqueados"},
    {L::Turkish, "Tüm seviyeler kilidi açıldı"},
    {L::Chinese, "Unlock all levels"},
    {L::Vietnamese, "Tất cả các cấp đều được mở khóa"},
};
// The caption for an ordinary cleared level. levelClearedTableFor returns this table for each
// level number that is not the last one of a world.
constexpr TextRow k_getLevelClearedText[] = {
    {L::English, "Level Cleared"},      {L::French, "Niveau effacé"},
    {L::Arabic, "نجاح المستوى"},        {L::Dutch, "Niveau gewist"},
    {L::German, "Level abgeschlossen"}, {L::Italian, "Livello finito"},
    {L::Japanese, "レベルクリア"},      {L::Polish, "Poziom wyczyszczone"},
    {L::Portuguese, "Nível concluído"}, {L::Russian, "Уровень очищен"},
    {L::Spanish, "Nivel completado"},   {L::Turkish, "Seviye tamamlandı"},
    {L::Chinese, "等级完成"},           {L::Vietnamese, "Thắng lợi"},
};
// gibbetLevelFailedText further down has the same English words but differs elsewhere: German is
// "Level gescheitert" here and "Stufe gescheitert" there. Check which of the two a screen uses
// before editing.
constexpr TextRow k_getLevelFailedText[] = {
    {L::English, "Level Failed"},
    {L::French, "Niveau échoué"},
    {L::Arabic, "فشل المستوى"},
    {L::Dutch, "Level niet gehaald"},
    {L::German, "Level gescheitert"},
    {L::Italian, "Livello fallito"},
    {L::Japanese, "レベルに失敗しました"},
    {L::Polish, "Poziom nieudany"},
    {L::Portuguese, "Nível falhado"},
    {L::Russian, "Уровень провален"},
    {L::Spanish, "Nivel fracasado"},
    {L::Turkish, "Seviye geçilemedi"},
    {L::Chinese, "级别失败"},
    {L::Vietnamese, "Cấp thất bại"},
};
constexpr TextRow k_getRewardText[] = {
    {L::English, "Need Extra Ball ?"},           {L::French, "Besoin d'une boule supplémentaire?"},
    {L::Arabic, "تحتاج الكرة اضافية؟"},          {L::Dutch, "Extra bal nodig ?"},
    {L::German, "Brauchen Sie Extraball ?"},     {L::Italian, "Hai bisogno di una palla extra ?"},
    {L::Japanese, "余分なボールが必要ですか？"}, {L::Polish, "Potrzebujesz dodatkowej piłki ?"},
    {L::Portuguese, "Precisa de bola extra ?"},  {L::Russian, "Нужен лишний бал ?"},
    {L::Spanish, "Necesitas bola extra ?"},      {L::Turkish, "Ekstra Top Gerekir ?"},
    {L::Chinese, "需要额外的球吗 ？"},           {L::Vietnamese, "Cần thêm bóng?"},
};
// This table and the two after it replace the usual cleared caption on the last level of a world;
// levelClearedTableFor makes the choice. The line breaks are placed by hand, two in each row, so
// each language fills three lines. Keep that count when a row is reworded, or the caption changes
// height in that language alone.
constexpr TextRow k_forestWorldCompletedText[] = {
    {L::English, "Congratulations! \n You have cleared \n all Forest world Levels."},
    {L::French, "Toutes nos félicitations!\n Tous les niveaux de \n Forest World ont terminé."},
    {L::Arabic, "تهانينا!\n جميع المستويات \n تطهيرها في عالم الغابات"},
    {L::Dutch, "Hartelijk gefeliciteerd!\n Je hebt alle levels in\n de Forest World gewist."},
    {L::German, "Herzliche Glückwünsche! \n Du hast alle Wald \n World Levels beendet."},
    {L::Italian, "Complimenti!\n Hai finito tutti i \n livelli del mondo della foresta."},
    {L::Japanese, "おめでとう！\n フォレストワールドのす \n べてのレベルがクリアされました。"},
    {L::Polish, "Gratulacje! \n Ukończyłeś wszystkie \n poziomy Leśnego świata."},
    {L::Portuguese, "Parabéns! \n Todos os níveis do \n Forest World terminaram."},
    {L::Russian, "Поздравления! \n Вы очистили все \n уровни лесного мира."},
    {L::Spanish, "¡Felicitaciones! \n Has despejado todos los \n Niveles del mundo forestal."},
    {L::Turkish, "Tebrik ederiz!\n Tüm orman \n seviyeleri bitti."},
    {L::Chinese, "恭喜！\n所有森林\n水平都完成了"},
    {L::Vietnamese, "Xin chúc mừng! \n Bạn đã thắng lợi \n tất cả các cấp độ thế giới rừng."},
};
constexpr TextRow k_desertWorldCompletedText[] = {
    {L::English, "Congratulations! \n You have cleared all \n Desert world Levels."},
    {L::French, "Toutes nos félicitations! \n Tous les niveaux \n du désert ont terminé."},
    {L::Arabic, "تهانينا! \nجميع المستويات تطهيرها\n في عالم الصحراء."},
    {L::Dutch, "Hartelijk gefeliciteerd! \n Je hebt alle niveaus van \n de woestijnwereld gewist."},
    {L::German, "Herzliche Glückwünsche! \n Du hast alle Wüste \n World Levels beendet."},
    {L::Italian, "Complimenti! \n Hai finito tutti i \n livelli del mondo della Deserto."},
    {L::Japanese, "おめでとう！\n 砂漠の世界 \n のすべてのレベルがクリアされました。"},
    {L::Polish, "Gratulacje! \n Ukończyłeś wszystkie \n poziomy pustynnego świata."},
    {L::Portuguese, "Parabéns! \n Todos os níveis do \n Desert World terminaram."},
    {L::Russian, "Поздравления! \n Вы очистили все \n уровни мира пустыни."},
    {L::Spanish, "¡Felicitaciones! \n Has despejado todos los niveles \n del mundo del desierto."},
    {L::Turkish, "Tebrik ederiz! \nBütün çöl \n seviyeleri bitti."},
    {L::Chinese, "恭喜！\n所有沙漠\n级别完成。"},
    {L::Vietnamese, "Xin chúc mừng! \n Bạn đã thắng lợi tất cả \n Cấp độ thế giới sa mạc."},
};
constexpr TextRow k_snowWorldCompletedText[] = {
    {L::English, "Congratulations!\n You have cleared\n all Snow world Levels."},
    {L::French, "Toutes nos félicitations! \n Tous les niveaux \n Snow World ont terminé."},
    {L::Arabic, " تهانينا! \n جميع المستويات تطهيرها \n في سنو وورلد."},
    {L::Dutch, "Hartelijk gefeliciteerd! \n Je hebt alle niveaus van \n de sneeuwwereld gewist."},
    {L::German, "Herzliche Glückwünsche! \n Du hast alle Snow \n World Levels beendet."},
    {L::Italian, "Complimenti! \n Hai finito tutti i \n livelli del mondo della La neve."},
    {L::Japanese, "おめでとう！すべて \n のレベルのスノーワールド \n がクリアされました。"},
    {L::Polish, "Gratulacje! \n Ukończyłeś wszystkie \n poziomy śnieżne świata."},
    {L::Portuguese, "Parabéns! \n Todos os níveis do \n Snow World terminaram."},
    {L::Russian, "Поздравления! \n Вы очистили все \n уровни мира Снега."},
    {L::Spanish, "¡Felicitaciones! \n Has despejado todos los Niveles \n del Mundo de Nieve."},
    {L::Turkish, "Tebrik ederiz! \n Bütün kar \n seviyeleri bitti."},
    {L::Chinese, "恭喜！\n所有级别的\n雪都已完成。"},
    {L::Vietnamese, "Xin chúc mừng! \n N Bạn đã thắng lợi tất cả các \n cấp độ thế giới tuyết."},
};
// Used in two ways: as a table of its own, and as the base of skipLevelLabelText, which supplies
// only a Vietnamese row. An edit to another language here therefore changes the text of the
// stand-alone label as well.
constexpr TextRow k_getSkipLevelText[] = {
    {L::English, "Watch video to\n skip level"},
    {L::French, "Regarder la vidéo pour\nSauter niveau"},
    {L::Arabic, "شاهد الفيديو لتخطي المستوى"},
    {L::Dutch, "Bekijk video naar\nsla level over"},
    {L::German, "Sehen Sie sich das Video an\num die Ebene zu überspringen"},
    {L::Italian, "Guarda il video \nper saltare il livello"},
    {L::Japanese, "レベルをスキップするために\nビデオを見る"},
    {L::Polish, "Obejrzyj wideo, \naby pominąć poziom"},
    {L::Portuguese, "Assista ao vídeo \npara pular o nível"},
    {L::Russian, "Смотреть видео,\nчтобы пропустить уровень"},
    {L::Spanish, "Ver video para saltar de nivel"},
    {L::Turkish, "Seviyeyi atlamak için\nvideoyu izleyin"},
    {L::Chinese, "观看视频以跳过级别"},
    {L::Vietnamese, "Xem video để \n bỏ qua cấp độ"},
};
// The stand-alone label's own wording; every other row is the level manager's.
constexpr TextRow k_skipLevelLabelText[] = {
    {L::Vietnamese, "Xem video để \n bỏ qua cấp độ hiện tại"},
};
// An entry holds a font size and a bold flag. Arabic has 0 in the size position and only its bold
// flag set, while Russian has both, size 22 and bold. Languages missing from the list get the
// default LabelAdjustment from adjustmentIn. These entries belong to the stand-alone label alone:
// getSkipLevelText is built without adjustments, although it provides most of the texts.
constexpr AdjustmentRow k_skipLevelLabelText_adjust[] = {
    {L::French, {28, false}},   {L::Arabic, {0, true}},   {L::German, {22, false}},
    {L::Japanese, {23, false}}, {L::Russian, {22, true}},
};
// Unlike the skip-level label, this table has no base, so a language dropped from it would show
// the English row and not the wording of another table.
constexpr TextRow k_watchToContinueText[] = {
    {L::English, "Watch video to\n continue Playing.."},
    {L::French, "Regarder vidéo\n pour continuer à jouer .."},
    {L::Arabic, " شاهد  الفيديولمواصلة اللعب"},
    {L::Dutch, "Bekijk video\n om door te gaan met spelen .."},
    {L::German, "Schau Video\n weiter spielen .."},
    {L::Italian, "Guarda un video\n per continuare a giocare .."},
    {L::Japanese, "ビデオを見る\n 遊び続けるために.."},
    {L::Polish, "Obejrzyj wideo\n aby kontynuować grę.."},
    {L::Portuguese, "Assista vídeo\n para continuar jogando.."},
    {L::Russian, "Смотреть видео на\n продолжить играть .."},
    {L::Spanish, "Ver video para\n sigue jugando .."},
    {L::Turkish, "İçin Video İzle\n oynamaya devam et.."},
    {L::Chinese, "观看视频 继续玩.."},
    {L::Vietnamese, "Xem video để\n tiếp tục chơi.."},
};
// Seven languages have an entry: five at size 25, of which Arabic and Russian are also bold, then
// Dutch at 20 and Italian at 23. The sizes were set for these texts, so a noticeably longer or
// shorter row may call for a new entry here.
constexpr AdjustmentRow k_watchToContinueText_adjust[] = {
    {L::French, {25, false}},  {L::Arabic, {25, true}},  {L::Dutch, {20, false}},
    {L::Italian, {23, false}}, {L::Polish, {25, false}}, {L::Portuguese, {25, false}},
    {L::Russian, {25, true}},
};
constexpr TextRow k_howToPlayText[] = {
    {L::English, "How to Play "}, {L::French, "Comment jouer"},  {L::Arabic, "كيف ألعب"},
    {L::Dutch, "Hoe te spelen"},  {L::German, "Spielanleitung"}, {L::Italian, "Come giocare"},
    {L::Japanese, "遊び方"},      {L::Polish, "Jak grać"},       {L::Portuguese, "Como jogar"},
    {L::Russian, "Как играть"},   {L::Spanish, "Cómo jugar"},    {L::Turkish, "Nasıl oynanır"},
    {L::Chinese, "怎么玩"},       {L::Vietnamese, "Cách chơi"},
};
// The row order differs from the tables above, with Turkish and Vietnamese straight after English.
// A lookup goes by language and gives the same result, but languages() lists this table in the
// order written here.
constexpr TextRow k_getText1[] = {
    {L::English, "Drag anywhere on screen.. "},
    {L::Turkish, "Ekranda herhangi bir yere dokunun ve sürükleyin.."},
    {L::Vietnamese, "Chạm và kéo bất cứ nơi nào trên màn hình.."},
    // The rows of the other languages.
    {L::French, "Fais glisser n'importe où sur l'écran.."},
    {L::Arabic, "اسحب في أي مكان على الشاشة.."},
    {L::Dutch, "Sleep ergens over het scherm.."},
    {L::German, "Zieh irgendwo auf dem Bildschirm.."},
    {L::Italian, "Trascina in un punto qualsiasi dello schermo.."},
    {L::Japanese, "画面のどこでもドラッグ.."},
    {L::Polish, "Przeciągnij w dowolnym miejscu ekranu.."},
    {L::Portuguese, "Arraste em qualquer lugar da tela.."},
    {L::Russian, "Потяните в любом месте экрана.."},
    {L::Spanish, "Arrastra en cualquier parte de la pantalla.."},
    {L::Chinese, "在屏幕任意位置拖动.."},
};
constexpr TextRow k_getText2[] = {
    {L::English, "Shoot the Rope.."},
    {L::Turkish, "Burada vur.."},
    {L::Vietnamese, "Bắn vào đây.."},
    {L::French, "Tire sur la corde.."},
    {L::Arabic, "أطلق على الحبل.."},
    {L::Dutch, "Schiet op het touw.."},
    {L::German, "Schieß auf das Seil.."},
    {L::Italian, "Colpisci la corda.."},
    {L::Japanese, "ロープを撃て.."},
    {L::Polish, "Strzel w linę.."},
    {L::Portuguese, "Atire na corda.."},
    {L::Russian, "Стреляйте в верёвку.."},
    {L::Spanish, "Dispara a la cuerda.."},
    {L::Chinese, "射击绳子.."},
};
// TutorialPopLocalz shows this table in the pop-up hint. The English, Turkish and Vietnamese rows
// are one long line that relies on the label to wrap it; the other 11 rows carry one break of
// their own. The table has no adjustments, so no language gets a special size.
constexpr TextRow k_getTextTut[] = {
    {L::English, "Dont shoot bottle! Shoot the Rope and cut it to make bottles fall down.."},
    {L::Turkish, "Şişe ateş etmeyin! Halatı Vur ve Şişeleri Düşürmek İçin Kes."},
    {L::Vietnamese, "Đừng bắn chai! Bắn dây và cắt nó để làm cho chai rơi xuống .."},
    {L::French, "Ne tire pas sur les bouteilles !\nCoupe la corde, elles tomberont.."},
    {L::Arabic, "لا تطلق على الزجاجة!\nاقطع الحبل لتسقط الزجاجات.."},
    {L::Dutch, "Schiet niet op de fles!\nRaak het touw, de fles valt.."},
    {L::German, "Nicht auf die Flasche schießen!\nTriff das Seil, die Flasche fällt.."},
    {L::Italian, "Non colpire la bottiglia!\nTaglia la corda e falla cadere.."},
    {L::Japanese, "ボトルを撃たないで！\nロープを撃って切り、ボトルを落とそう.."},
    {L::Polish, "Nie strzelaj w butelkę!\nPrzestrzel linę, butelka spadnie.."},
    {L::Portuguese, "Não atire na garrafa!\nCorte a corda e ela cai.."},
    {L::Russian, "Не стреляйте в бутылку!\nБейте по верёвке — бутылка упадёт.."},
    {L::Spanish, "¡No dispares a la botella!\nCorta la cuerda y caerá.."},
    {L::Chinese, "不要射瓶子！\n射断绳子，让瓶子掉下来.."},
};

// --- The Gibbet screens -------------------------------------------------------------------------
// Written for this game's own screens, one row per language. A row with "{0}", "{1}" takes the
// values the label shows (a level number, a count) where its language puts them.

constexpr TextRow k_gibbetPlayText[] = {
    {L::English, "Play"},     {L::French, "Jouer"},    {L::Arabic, "العب"},
    {L::Dutch, "Spelen"},     {L::German, "Spielen"},  {L::Italian, "Gioca"},
    {L::Japanese, "プレイ"},  {L::Polish, "Graj"},     {L::Portuguese, "Jogar"},
    {L::Russian, "Играть"},   {L::Spanish, "Jugar"},   {L::Turkish, "Oyna"},
    {L::Chinese, "开始"},     {L::Vietnamese, "Chơi"},
};
constexpr TextRow k_selectLevelText[] = {
    {L::English, "Select a level"},     {L::French, "Choisis un niveau"},
    {L::Arabic, "اختر مستوى"},          {L::Dutch, "Kies een niveau"},
    {L::German, "Wähle eine Stufe"},    {L::Italian, "Scegli un livello"},
    {L::Japanese, "レベルを選択"},      {L::Polish, "Wybierz poziom"},
    {L::Portuguese, "Escolha um nível"}, {L::Russian, "Выберите уровень"},
    {L::Spanish, "Elige un nivel"},     {L::Turkish, "Seviye seç"},
    {L::Chinese, "选择关卡"},           {L::Vietnamese, "Chọn cấp độ"},
};
// Stars earned of all there are: {0} earned, {1} in all.
constexpr TextRow k_starsTotalText[] = {
    {L::English, "{0}/{1}"},  {L::French, "{0}/{1}"},   {L::Arabic, "{0}/{1}"},
    {L::Dutch, "{0}/{1}"},    {L::German, "{0}/{1}"},   {L::Italian, "{0}/{1}"},
    {L::Japanese, "{0}/{1}"}, {L::Polish, "{0}/{1}"},   {L::Portuguese, "{0}/{1}"},
    {L::Russian, "{0}/{1}"},  {L::Spanish, "{0}/{1}"},  {L::Turkish, "{0}/{1}"},
    {L::Chinese, "{0}/{1}"},  {L::Vietnamese, "{0}/{1}"},
};
constexpr TextRow k_loadingText[] = {
    {L::English, "Loading..."},        {L::French, "Chargement..."},
    {L::Arabic, "جارٍ التحميل..."},     {L::Dutch, "Laden..."},
    {L::German, "Wird geladen..."},    {L::Italian, "Caricamento..."},
    {L::Japanese, "読み込み中..."},    {L::Polish, "Wczytywanie..."},
    {L::Portuguese, "Carregando..."},  {L::Russian, "Загрузка..."},
    {L::Spanish, "Cargando..."},       {L::Turkish, "Yükleniyor..."},
    {L::Chinese, "加载中..."},         {L::Vietnamese, "Đang tải..."},
};
// The how-to-play screen's three steps and its button.
constexpr TextRow k_howToPlayStep1Text[] = {
    {L::English, "Press anywhere and drag back to aim."},
    {L::French, "Appuie et tire en arrière pour viser."},
    {L::Arabic, "اضغط في أي مكان واسحب للخلف للتصويب."},
    {L::Dutch, "Druk en sleep terug om te richten."},
    {L::German, "Drücken und zum Zielen zurückziehen."},
    {L::Italian, "Premi e trascina indietro per mirare."},
    {L::Japanese, "どこでも押して、後ろに引いて狙おう。"},
    {L::Polish, "Naciśnij i odciągnij, aby celować."},
    {L::Portuguese, "Toque e puxe para trás para mirar."},
    {L::Russian, "Нажмите и тяните назад для прицела."},
    {L::Spanish, "Pulsa y tira hacia atrás para apuntar."},
    {L::Turkish, "Bas ve nişan almak için geri çek."},
    {L::Chinese, "按住任意位置，向后拖动来瞄准。"},
    {L::Vietnamese, "Nhấn và kéo ngược lại để ngắm."},
};
// Like the first and third step, these rows contain no line break and no numbered place, so they
// are shown as they stand, without a call to format.
constexpr TextRow k_howToPlayStep2Text[] = {
    {L::English, "Let go to shoot. Cut the ropes!"},
    {L::French, "Relâche pour tirer. Coupe les cordes !"},
    {L::Arabic, "اترك لتطلق. اقطع الحبال!"},
    {L::Dutch, "Laat los en schiet de touwen door!"},
    {L::German, "Lass los und zerschieß die Seile!"},
    {L::Italian, "Rilascia per tirare. Taglia le corde!"},
    {L::Japanese, "指を離して発射。ロープを切ろう！"},
    {L::Polish, "Puść, aby strzelić. Przetnij liny!"},
    {L::Portuguese, "Solte para atirar. Corte as cordas!"},
    {L::Russian, "Отпустите — выстрел. Режьте верёвки!"},
    {L::Spanish, "Suelta y dispara. ¡Corta las cuerdas!"},
    {L::Turkish, "Atış için bırak. İpleri kes!"},
    {L::Chinese, "松开即可射击。射断绳子！"},
    {L::Vietnamese, "Thả tay để bắn. Hãy bắn đứt dây!"},
};
constexpr TextRow k_howToPlayStep3Text[] = {
    {L::English, "Save everyone before time runs out."},
    {L::French, "Sauve tout le monde à temps."},
    {L::Arabic, "أنقذ الجميع قبل نفاد الوقت."},
    {L::Dutch, "Red iedereen voordat de tijd om is."},
    {L::German, "Rette alle, bevor die Zeit abläuft."},
    {L::Italian, "Salva tutti prima che scada il tempo."},
    {L::Japanese, "時間切れになる前に全員を救おう。"},
    {L::Polish, "Uratuj wszystkich, zanim minie czas."},
    {L::Portuguese, "Salve todos antes que o tempo acabe."},
    {L::Russian, "Спасите всех, пока не вышло время."},
    {L::Spanish, "¡Salva a todos a tiempo!"},
    {L::Turkish, "Süre dolmadan herkesi kurtar."},
    {L::Chinese, "在时间耗尽前救下所有人。"},
    {L::Vietnamese, "Cứu mọi người trước khi hết giờ."},
};
// Kept apart from getOkayText because the button closes an explanation: Russian has "Понятно" here
// and "Хорошо" there. Italian, Turkish and Chinese happen to be the same in both tables.
constexpr TextRow k_howToPlayOkText[] = {
    {L::English, "OK"},         {L::French, "D'accord"},  {L::Arabic, "حسنًا"},
    {L::Dutch, "Oké"},          {L::German, "Los!"},      {L::Italian, "Va bene"},
    {L::Japanese, "了解"},      {L::Polish, "Dobrze"},    {L::Portuguese, "Entendi"},
    {L::Russian, "Понятно"},    {L::Spanish, "Entendido"}, {L::Turkish, "Tamam"},
    {L::Chinese, "好的"},       {L::Vietnamese, "Đã hiểu"},
};
// The level's corner readout: {0} is the level's number.
constexpr TextRow k_levelNameText[] = {
    {L::English, "Level {0}"},     {L::French, "Niveau {0}"},   {L::Arabic, "المستوى {0}"},
    {L::Dutch, "Niveau {0}"},      {L::German, "Stufe {0}"},    {L::Italian, "Livello {0}"},
    {L::Japanese, "レベル {0}"},   {L::Polish, "Poziom {0}"},   {L::Portuguese, "Nível {0}"},
    {L::Russian, "Уровень {0}"},   {L::Spanish, "Nivel {0}"},   {L::Turkish, "Seviye {0}"},
    {L::Chinese, "第 {0} 关"},     {L::Vietnamese, "Cấp độ {0}"},
};
// The word before the level's number on the result panels (the number is a label of its own).
constexpr TextRow k_levelLabelText[] = {
    {L::English, "Level"},     {L::French, "Niveau"},   {L::Arabic, "المستوى"},
    {L::Dutch, "Niveau"},      {L::German, "Stufe"},    {L::Italian, "Livello"},
    {L::Japanese, "レベル"},   {L::Polish, "Poziom"},   {L::Portuguese, "Nível"},
    {L::Russian, "Уровень"},   {L::Spanish, "Nivel"},   {L::Turkish, "Seviye"},
    {L::Chinese, "关卡"},      {L::Vietnamese, "Cấp độ"},
};
// A second wording beside getLevelClearedText. Some rows agree, such as Spanish "Nivel
// completado", and others do not: German has "Stufe geschafft" here and "Level abgeschlossen"
// there. The German rows of the Gibbet tables use "Stufe" for a level throughout, so a new row
// should follow them.
constexpr TextRow k_levelFinishedText[] = {
    {L::English, "Level Finished"},       {L::French, "Niveau terminé"},
    {L::Arabic, "اكتمل المستوى"},         {L::Dutch, "Niveau voltooid"},
    {L::German, "Stufe geschafft"},       {L::Italian, "Livello completato"},
    {L::Japanese, "レベルクリア"},        {L::Polish, "Poziom ukończony"},
    {L::Portuguese, "Nível concluído"},   {L::Russian, "Уровень пройден"},
    {L::Spanish, "Nivel completado"},     {L::Turkish, "Seviye tamamlandı"},
    {L::Chinese, "关卡完成"},             {L::Vietnamese, "Hoàn thành cấp độ"},
};
constexpr TextRow k_gibbetLevelFailedText[] = {
    {L::English, "Level Failed"},         {L::French, "Niveau échoué"},
    {L::Arabic, "فشل المستوى"},           {L::Dutch, "Niveau mislukt"},
    {L::German, "Stufe gescheitert"},     {L::Italian, "Livello fallito"},
    {L::Japanese, "レベル失敗"},          {L::Polish, "Poziom nieudany"},
    {L::Portuguese, "Nível falhado"},     {L::Russian, "Уровень провален"},
    {L::Spanish, "Nivel fallido"},        {L::Turkish, "Seviye başarısız"},
    {L::Chinese, "关卡失败"},             {L::Vietnamese, "Thất bại"},
};
// The cleared panel's title past the last level (the leading blank is the game's own).
constexpr TextRow k_allLevelsFinishedText[] = {
    {L::English, " ALL Levels Finished"},
    {L::French, "Tous les niveaux terminés"},
    {L::Arabic, "اكتملت كل المستويات"},
    {L::Dutch, "Alle niveaus voltooid"},
    {L::German, "Alle Stufen geschafft"},
    {L::Italian, "Tutti i livelli completati"},
    {L::Japanese, "全レベルクリア"},
    {L::Polish, "Wszystkie poziomy ukończone"},
    {L::Portuguese, "Todos os níveis concluídos"},
    {L::Russian, "Все уровни пройдены"},
    {L::Spanish, "Todos los niveles completados"},
    {L::Turkish, "Tüm seviyeler tamamlandı"},
    {L::Chinese, "全部关卡完成"},
    {L::Vietnamese, "Đã xong mọi cấp độ"},
};
// The last level's caption.
constexpr TextRow k_allLevelsClearedText[] = {
    {L::English, "All Levels Cleared"},
    {L::French, "Tous les niveaux réussis"},
    {L::Arabic, "تم اجتياز كل المستويات"},
    {L::Dutch, "Alle niveaus gehaald"},
    {L::German, "Alle Stufen gemeistert"},
    {L::Italian, "Tutti i livelli superati"},
    {L::Japanese, "全レベル制覇"},
    {L::Polish, "Wszystkie poziomy zaliczone"},
    {L::Portuguese, "Todos os níveis vencidos"},
    {L::Russian, "Все уровни покорены"},
    {L::Spanish, "Todos los niveles superados"},
    {L::Turkish, "Tüm seviyeler geçildi"},
    {L::Chinese, "已通关全部关卡"},
    {L::Vietnamese, "Đã vượt qua mọi cấp độ"},
};
// Only the word. The row has no {0} place, so the score itself has to be shown by other means, as
// with levelLabelText.
constexpr TextRow k_scoreText[] = {
    {L::English, "Score"},     {L::French, "Points"},   {L::Arabic, "النقاط"},
    {L::Dutch, "Punten"},      {L::German, "Punkte"},   {L::Italian, "Punteggio"},
    {L::Japanese, "スコア"},   {L::Polish, "Wynik"},    {L::Portuguese, "Pontos"},
    {L::Russian, "Очки"},      {L::Spanish, "Puntos"},  {L::Turkish, "Puan"},
    {L::Chinese, "得分"},      {L::Vietnamese, "Điểm"},
};
// The best score of the level.
constexpr TextRow k_bestText[] = {
    {L::English, "Best"},       {L::French, "Record"},    {L::Arabic, "الأفضل"},
    {L::Dutch, "Beste"},        {L::German, "Bestwert"},  {L::Italian, "Migliore"},
    {L::Japanese, "ベスト"},    {L::Polish, "Rekord"},    {L::Portuguese, "Recorde"},
    {L::Russian, "Рекорд"},     {L::Spanish, "Récord"},   {L::Turkish, "En iyi"},
    {L::Chinese, "最高分"},     {L::Vietnamese, "Cao nhất"},
};
constexpr TextRow k_outOfArrowsText[] = {
    {L::English, "Out of arrows!"},      {L::French, "Plus de flèches !"},
    {L::Arabic, "نفدت السهام!"},         {L::Dutch, "Geen pijlen meer!"},
    {L::German, "Keine Pfeile mehr!"},   {L::Italian, "Frecce finite!"},
    {L::Japanese, "矢がなくなった！"},   {L::Polish, "Koniec strzał!"},
    {L::Portuguese, "Sem flechas!"},     {L::Russian, "Стрелы закончились!"},
    {L::Spanish, "¡Sin flechas!"},       {L::Turkish, "Ok kalmadı!"},
    {L::Chinese, "箭用完了！"},          {L::Vietnamese, "Hết tên rồi!"},
};
// The number of arrows is left out on purpose of the wording, so no arguments are needed.
// arrowsRewardOfferText is the form that names the count through {0}.
constexpr TextRow k_moreArrowsOfferText[] = {
    {L::English, "Watch a video for more arrows"},
    {L::French, "Plus de flèches avec une vidéo"},
    {L::Arabic, "شاهد فيديو لتحصل على سهام أكثر"},
    {L::Dutch, "Bekijk een video voor meer pijlen"},
    {L::German, "Sieh ein Video für mehr Pfeile"},
    {L::Italian, "Guarda un video per più frecce"},
    {L::Japanese, "動画を見て矢を増やそう"},
    {L::Polish, "Więcej strzał za wideo"},
    {L::Portuguese, "Mais flechas com um vídeo"},
    {L::Russian, "Больше стрел за видео"},
    {L::Spanish, "Más flechas por ver un vídeo"},
    {L::Turkish, "Daha fazla ok için video izle"},
    {L::Chinese, "观看视频获得更多箭"},
    {L::Vietnamese, "Xem video để có thêm tên"},
};
constexpr TextRow k_pausedText[] = {
    {L::English, "Paused"},         {L::French, "Pause"},       {L::Arabic, "إيقاف مؤقت"},
    {L::Dutch, "Gepauzeerd"},       {L::German, "Pausiert"},    {L::Italian, "In pausa"},
    {L::Japanese, "一時停止"},      {L::Polish, "Pauza"},       {L::Portuguese, "Pausado"},
    {L::Russian, "Пауза"},          {L::Spanish, "En pausa"},   {L::Turkish, "Duraklatıldı"},
    {L::Chinese, "已暂停"},         {L::Vietnamese, "Tạm dừng"},
};
// The reward pop-up: its title, and its offer with {0} the arrows a video gives.
constexpr TextRow k_freeArrowsText[] = {
    {L::English, "Free arrows"},        {L::French, "Flèches gratuites"},
    {L::Arabic, "سهام مجانية"},         {L::Dutch, "Gratis pijlen"},
    {L::German, "Gratis-Pfeile"},       {L::Italian, "Frecce gratis"},
    {L::Japanese, "無料の矢"},          {L::Polish, "Darmowe strzały"},
    {L::Portuguese, "Flechas grátis"},  {L::Russian, "Бесплатные стрелы"},
    {L::Spanish, "Flechas gratis"},     {L::Turkish, "Bedava ok"},
    {L::Chinese, "免费的箭"},           {L::Vietnamese, "Tên miễn phí"},
};
// Where the count would change the noun's form (Arabic, Polish, Russian) it follows a colon, so
// the row reads right for any count.
constexpr TextRow k_arrowsRewardOfferText[] = {
    {L::English, "Watch a video to get {0} arrows"},
    {L::French, "{0} flèches pour une vidéo"},
    {L::Arabic, "سهام مقابل فيديو: {0}"},
    {L::Dutch, "Bekijk een video voor {0} pijlen"},
    {L::German, "Sieh ein Video für {0} Pfeile"},
    {L::Italian, "Guarda un video per {0} frecce"},
    {L::Japanese, "動画を見て矢を{0}本ゲット"},
    {L::Polish, "Strzały za wideo: {0}"},
    {L::Portuguese, "Ganhe {0} flechas com um vídeo"},
    {L::Russian, "Стрелы за видео: {0}"},
    {L::Spanish, "{0} flechas por ver un vídeo"},
    {L::Turkish, "Video izle, {0} ok kazan"},
    {L::Chinese, "观看视频获得{0}支箭"},
    {L::Vietnamese, "Xem video để nhận {0} mũi tên"},
};
// The notice shown once when progress cannot be stored.
constexpr TextRow k_progressNotSavedText[] = {
    {L::English, "Progress can't be saved on this device"},
    {L::French, "Impossible d'enregistrer la progression sur cet appareil"},
    {L::Arabic, "لا يمكن حفظ التقدم على هذا الجهاز"},
    {L::Dutch, "Voortgang kan op dit apparaat niet worden opgeslagen"},
    {L::German, "Fortschritt kann auf diesem Gerät nicht gespeichert werden"},
    {L::Italian, "Impossibile salvare i progressi su questo dispositivo"},
    {L::Japanese, "この端末では進行状況を保存できません"},
    {L::Polish, "Nie można zapisać postępów na tym urządzeniu"},
    {L::Portuguese, "Não é possível salvar o progresso neste dispositivo"},
    {L::Russian, "Не удаётся сохранить прогресс на этом устройстве"},
    {L::Spanish, "No se puede guardar el progreso en este dispositivo"},
    {L::Turkish, "İlerleme bu cihaza kaydedilemiyor"},
    {L::Chinese, "无法在此设备上保存进度"},
    {L::Vietnamese, "Không thể lưu tiến trình trên thiết bị này"},
};

}  // namespace

// The Slingshot tutorial's two pages: the throw, and the zoom (a pinch, or the mouse wheel).
constexpr TextRow k_slingshotDragHintText[] = {
    {L::English, "Pull the ball back and let go to throw it!"},
    {L::French, "Tire la balle en arrière et lâche-la pour la lancer !"},
    {L::Arabic, "اسحب الكرة إلى الخلف ثم اتركها لترميها!"},
    {L::Dutch, "Trek de bal naar achteren en laat los om te gooien!"},
    {L::German, "Zieh den Ball zurück und lass los, um ihn zu werfen!"},
    {L::Italian, "Tira indietro la palla e lasciala andare per lanciarla!"},
    {L::Japanese, "ボールを後ろに引いて、指を離して投げよう！"},
    {L::Polish, "Odciągnij piłkę i puść, aby ją rzucić!"},
    {L::Portuguese, "Puxe a bola para trás e solte para lançá-la!"},
    {L::Russian, "Оттяни мяч назад и отпусти, чтобы бросить!"},
    {L::Spanish, "¡Tira de la bola hacia atrás y suéltala para lanzarla!"},
    {L::Turkish, "Topu geriye çek ve fırlatmak için bırak!"},
    {L::Chinese, "把球向后拉，松手即可发射！"},
    {L::Vietnamese, "Kéo quả bóng về sau rồi thả ra để ném!"},
};
// Each row names both the two-finger pinch and the mouse wheel, so one text serves touch and mouse
// and the caller need not know which is in use. These rows and the drag hint lie outside the
// unnamed namespace, but a constexpr variable at namespace scope is private to its source file
// anyway.
constexpr TextRow k_slingshotZoomHintText[] = {
    {L::English, "Pinch with two fingers or turn the mouse wheel to zoom."},
    {L::French, "Pince avec deux doigts ou tourne la molette de la souris pour zoomer."},
    {L::Arabic, "قرّب إصبعين أو باعد بينهما، أو أدر عجلة الفأرة للتكبير والتصغير."},
    {L::Dutch, "Knijp met twee vingers of draai aan het muiswiel om te zoomen."},
    {L::German, "Schieb zwei Finger zusammen oder dreh am Mausrad, um zu zoomen."},
    {L::Italian, "Avvicina due dita o gira la rotella del mouse per lo zoom."},
    {L::Japanese, "2本の指でピンチするか、マウスホイールを回してズームしよう。"},
    {L::Polish, "Zsuń lub rozsuń dwa palce albo obróć kółkiem myszy, aby zmienić widok."},
    {L::Portuguese, "Faça pinça com dois dedos ou gire a roda do mouse para dar zoom."},
    {L::Russian, "Сведи или разведи два пальца или покрути колёсико мыши, чтобы изменить масштаб."},
    {L::Spanish, "Pellizca con dos dedos o gira la rueda del ratón para hacer zoom."},
    {L::Turkish, "Yakınlaştırmak için iki parmağınla kıstır ya da fare tekerleğini çevir."},
    {L::Chinese, "用两根手指捏合，或滚动鼠标滚轮来缩放。"},
    {L::Vietnamese, "Chụm hai ngón tay hoặc xoay con lăn chuột để thu phóng."},
};

// The tables that callers use. A name that starts with "get" is still an object, not a function:
// text_localization.cpp passes texts::getTextTut to showLocalized as a table, and also calls it
// with () to obtain the text. The string is the key that byName compares, so changing it breaks
// lookups by that name even when the C++ identifier stays the same. A new table is found by byName
// and all() only once kAll lists it.
constexpr TextTable getNatureWorldTopText{"getNatureWorldTopText", k_getNatureWorldTopText};
constexpr TextTable getDesertWorldTopText{"getDesertWorldTopText", k_getDesertWorldTopText};
constexpr TextTable getSnowyWorldTopText{"getSnowyWorldTopText", k_getSnowyWorldTopText};
constexpr TextTable getWorldText{"getWorldText", k_getWorldText};
constexpr TextTable getExitText{"getExitText", k_getExitText};
constexpr TextTable getAreYouSureText{"getAreYouSureText", k_getAreYouSureText};
constexpr TextTable getRateUsText{"getRateUsText", k_getRateUsText};
constexpr TextTable getRateUsDescriptionText{"getRateUsDescriptionText",
                                             k_getRateUsDescriptionText};
constexpr TextTable getOkayText{"getOkayText", k_getOkayText};
constexpr TextTable getLaterText{"getLaterText", k_getLaterText};
constexpr TextTable getWorldLockedText{"getWorldLockedText", k_getWorldLockedText};
constexpr TextTable getWorldLockedDescriptionText{"getWorldLockedDescriptionText",
                                                  k_getWorldLockedDescriptionText};
constexpr TextTable getSnowLockedDescriptionText{"getSnowLockedDescriptionText",
                                                 k_getSnowLockedDescriptionText};
constexpr TextTable getLevelsUnlockedText{"getLevelsUnlockedText", k_getLevelsUnlockedText};
constexpr TextTable getLevelClearedText{"getLevelClearedText", k_getLevelClearedText};
constexpr TextTable getLevelFailedText{"getLevelFailedText", k_getLevelFailedText};
constexpr TextTable getRewardText{"getRewardText", k_getRewardText};
// This table and the next two are reached through levelClearedTableFor, which returns a reference
// to them; they must keep static storage for that reference to stay valid.
constexpr TextTable forestWorldCompletedText{"forestWorldCompletedText",
                                             k_forestWorldCompletedText};
constexpr TextTable desertWorldCompletedText{"desertWorldCompletedText",
                                             k_desertWorldCompletedText};
constexpr TextTable snowWorldCompletedText{"snowWorldCompletedText", k_snowWorldCompletedText};
// Has to be fully defined before the compile-time check runs, because the next table points to it
// and the check reads its rows through that pointer.
constexpr TextTable getSkipLevelText{"getSkipLevelText", k_getSkipLevelText};
// The only table with a base. Its own rows come first and the base supplies the rest: Vietnamese
// gives the longer wording from k_skipLevelLabelText, while Dutch has no row there and gives
// "Bekijk video naar\nsla level over" from getSkipLevelText. English comes from the base too,
// which is what lets this table pass the check below. The adjustments are its own and are not
// looked up in the base.
constexpr TextTable skipLevelLabelText{"TextLocalization.getSkipLevelText", k_skipLevelLabelText,
                                       k_skipLevelLabelText_adjust, &getSkipLevelText};
constexpr TextTable watchToContinueText{"LocalizatioWatchToContinue.getText", k_watchToContinueText,
                                        k_watchToContinueText_adjust};
// From skipLevelLabelText to getTextTut the key string differs from the C++ name: byName finds
// this table under "HowToPlay.gettext", and "howToPlayText" gives nullptr.
constexpr TextTable howToPlayText{"HowToPlay.gettext", k_howToPlayText};
constexpr TextTable getText1{"Tutorial.getText1", k_getText1};
constexpr TextTable getText2{"Tutorial.getText2", k_getText2};
constexpr TextTable getTextTut{"TutorialPopLocalz.getTextTut", k_getTextTut};
// Defined here among the tables, directly before its only use, and not with the other rows above.
// The order matters only in that the rows must precede the table built from them.
constexpr TextRow k_proEditionButtonText[] = {
    {L::English, "Get it"},      {L::French, "Obtenir"},    {L::Arabic, "احصل عليها"},
    {L::Dutch, "Downloaden"},    {L::German, "Holen"},      {L::Italian, "Scarica"},
    {L::Japanese, "入手する"},   {L::Polish, "Pobierz"},    {L::Portuguese, "Obter"},
    {L::Russian, "Получить"},    {L::Spanish, "Obtener"},   {L::Turkish, "İndir"},
    {L::Chinese, "获取"},        {L::Vietnamese, "Tải về"},
};
// From here to the end of the list the key string is the same as the C++ name. Keep it so when a
// table is added, so that byName can be used without looking up the key.
constexpr TextTable proEditionButtonText{"proEditionButtonText", k_proEditionButtonText};
constexpr TextTable gibbetPlayText{"gibbetPlayText", k_gibbetPlayText};
constexpr TextTable selectLevelText{"selectLevelText", k_selectLevelText};
// Shown through format with two arguments: "{0}/{1}" with "12" and "80" becomes "12/80". The
// arguments go by number, so a language could swap the two places without any change to the
// caller.
constexpr TextTable starsTotalText{"starsTotalText", k_starsTotalText};
constexpr TextTable loadingText{"loadingText", k_loadingText};
constexpr TextTable howToPlayStep1Text{"howToPlayStep1Text", k_howToPlayStep1Text};
constexpr TextTable howToPlayStep2Text{"howToPlayStep2Text", k_howToPlayStep2Text};
constexpr TextTable howToPlayStep3Text{"howToPlayStep3Text", k_howToPlayStep3Text};
constexpr TextTable howToPlayOkText{"howToPlayOkText", k_howToPlayOkText};
// Needs the level number as its first argument: with "7" English becomes "Level 7" and Chinese "第
// 7 关", where the number stands inside the phrase. levelLabelText below is the bare word for
// screens that show the number in a label of its own.
constexpr TextTable levelNameText{"levelNameText", k_levelNameText};
constexpr TextTable levelLabelText{"levelLabelText", k_levelLabelText};
constexpr TextTable levelFinishedText{"levelFinishedText", k_levelFinishedText};
constexpr TextTable gibbetLevelFailedText{"gibbetLevelFailedText", k_gibbetLevelFailedText};
constexpr TextTable allLevelsFinishedText{"allLevelsFinishedText", k_allLevelsFinishedText};
constexpr TextTable allLevelsClearedText{"allLevelsClearedText", k_allLevelsClearedText};
constexpr TextTable scoreText{"scoreText", k_scoreText};
constexpr TextTable bestText{"bestText", k_bestText};
constexpr TextTable outOfArrowsText{"outOfArrowsText", k_outOfArrowsText};
constexpr TextTable moreArrowsOfferText{"moreArrowsOfferText", k_moreArrowsOfferText};
constexpr TextTable pausedText{"pausedText", k_pausedText};
constexpr TextTable freeArrowsText{"freeArrowsText", k_freeArrowsText};
// The place moves with the language: with "5" French becomes "5 flèches pour une vidéo", and in
// Russian the number comes last, after the colon. Joining a fixed text and a number in the caller
// could not give both orders.
constexpr TextTable arrowsRewardOfferText{"arrowsRewardOfferText", k_arrowsRewardOfferText};
constexpr TextTable progressNotSavedText{"progressNotSavedText", k_progressNotSavedText};
constexpr TextTable slingshotDragHintText{"slingshotDragHintText", k_slingshotDragHintText};
constexpr TextTable slingshotZoomHintText{"slingshotZoomHintText", k_slingshotZoomHintText};

namespace {

// The registry behind all(), byName and the English check. The size must match the list: one entry
// too many does not compile, and one too few leaves a null pointer at the end, which the
// compile-time check below would dereference, so that does not compile either. Raise the 52
// together with each new entry. A table left out still works when used directly, but it escapes
// the check and cannot be found by name.
constexpr std::array<const TextTable*, 52> kAll{
    &getNatureWorldTopText,
    &getDesertWorldTopText,
    &getSnowyWorldTopText,
    &getWorldText,
    &getExitText,
    &getAreYouSureText,
    &getRateUsText,
    &getRateUsDescriptionText,
    &getOkayText,
    &getLaterText,
    &getWorldLockedText,
    &getWorldLockedDescriptionText,
    &getSnowLockedDescriptionText,
    &getLevelsUnlockedText,
    &getLevelClearedText,
    &getLevelFailedText,
    &getRewardText,
    &forestWorldCompletedText,
    &desertWorldCompletedText,
    &snowWorldCompletedText,
    &getSkipLevelText,
    &skipLevelLabelText,
    &watchToContinueText,
    &howToPlayText,
    &getText1,
    &getText2,
    &getTextTut,
    &gibbetPlayText,
    &selectLevelText,
    &starsTotalText,
    &loadingText,
    &howToPlayStep1Text,
    &howToPlayStep2Text,
    &howToPlayStep3Text,
    &howToPlayOkText,
    &levelNameText,
    &levelLabelText,
    &levelFinishedText,
    &gibbetLevelFailedText,
    &allLevelsFinishedText,
    &allLevelsClearedText,
    &scoreText,
    &bestText,
    &outOfArrowsText,
    &moreArrowsOfferText,
    &pausedText,
    &freeArrowsText,
    &arrowsRewardOfferText,
    &progressNotSavedText,
    &slingshotDragHintText,
    &slingshotZoomHintText,
    &proEditionButtonText,
};

// Runs while compiling, which is possible because the tables and their rows are constexpr. Its
// result is what allows rowFor to dereference the English row without a test.
constexpr bool everyTableHasEnglish() {
  for (const TextTable* t : kAll) {
    // find has to look in the base as well: skipLevelLabelText holds a single Vietnamese row of
    // its own and passes only through the English row of getSkipLevelText.
    if (!t->find(tw::SystemLanguage::English)) return false;
  }
  return true;
}
// Deleting the English row of a listed table, or listing a table that has none, stops the build
// here, so the failure never gets as far as a null dereference in rowFor at run time.
static_assert(everyTableHasEnglish(), "every text table needs its English row");

}  // namespace

// Returns a view of the constant array, so the caller owns nothing and the pointers remain valid
// for the whole run. The order is that of kAll. waterHintWordsText is not among them; code that
// walks all texts has to treat the water hint separately.
std::span<const TextTable* const> all() {
  return kAll;
}

// Gives a row for any language and never fails on a table listed in kAll. Because it returns a
// reference, it has no way to report a missing translation: getLaterText in Dutch simply gives the
// English "Later". Code that must know whether a translation exists has to call find, as
// waterHintText does.
const TextRow& TextTable::rowFor(tw::SystemLanguage language) const {
  if (const TextRow* row = find(rowLanguage(language))) return *row;
  // Every table has an English row (checked at compile time above): the row of every language
  // without one of its own.
  return *find(tw::SystemLanguage::English);
}

// Picks the pattern for the language, with the fallback that lookup includes, and fills in the
// arguments. The arguments are ready-made strings, so numbers must be turned into text by the
// caller.
std::string TextTable::format(tw::SystemLanguage language,
                              std::span<const std::string> args) const {
  // The qualification is needed: inside the class a plain format would name this member function
  // and hide the free function that does the replacing.
  return texts::format(in(language), args);
}

// Searches this table's own entries and does not go on to the base, unlike the text lookup. A
// table that borrows its texts must therefore list the adjustments for those borrowed rows itself,
// as skipLevelLabelText does for French, German and others.
LabelAdjustment TextTable::adjustmentIn(tw::SystemLanguage language) const {
  // The same mapping as in rowFor, so that text and adjustment are chosen by the same key.
  language = rowLanguage(language);
  for (const AdjustmentRow& row : adjustments_) {
    if (row.language == language) return row.adjustment;
  }
  // No entry is the normal case, not an error: watchToContinueText in Spanish ends up here and
  // gets a value-initialised LabelAdjustment.
  return {};
}

// Lists the languages that have a row, own rows first and then those of the base, each language
// once. For skipLevelLabelText that is Vietnamese, followed by the base's order from English on,
// 14 in all; getLaterText gives 13, since Dutch has no row. A language that merely falls back to
// English is not included.
std::vector<tw::SystemLanguage> TextTable::languages() const {
  std::vector<tw::SystemLanguage> out;
  // Adds a language only if it is not there yet, which keeps the first position. The linear search
  // is enough for lists this short, and without it Vietnamese would appear twice for
  // skipLevelLabelText.
  auto add = [&out](tw::SystemLanguage l) {
    if (std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
  };
  // Follows the chain of bases until the null pointer that ends it. A table must not be its own
  // base, directly or through others, or this loop would not end.
  for (const TextTable* t = this; t; t = t->base_) {
    for (const TextRow& row : t->rows_) add(row.language);
  }
  return out;
}

// Compares the key strings exactly, upper and lower case included, and returns the first match.
// The result points to a static table, so it must not be deleted.
const TextTable* byName(std::string_view name) {
  for (const TextTable* t : kAll) {
    if (t->name() == name) return t;
  }
  // An unknown name is reported by nullptr, so the caller has to test the result before using it.
  return nullptr;
}

// Chinese and Japanese share many character codes in Unicode but draw them in different shapes, so
// text alone does not tell which shapes are wanted. The returned language tag does. This takes the
// system language directly, without rowLanguage, and so keeps Traditional Chinese apart although
// the rows know only one Chinese.
std::string_view hanFormsFor(tw::SystemLanguage language) {
  switch (language) {
    case tw::SystemLanguage::Japanese:
      return "ja";
    case tw::SystemLanguage::ChineseTraditional:
      return "zh-Hant";
    // Plain Chinese, the key used by the rows, counts as Simplified.
    case tw::SystemLanguage::Chinese:
    case tw::SystemLanguage::ChineseSimplified:
      return "zh-Hans";
    // An empty view means that no particular character shapes are asked for. The other results are
    // string literals, so the views never outlive their text.
    default:
      return {};
  }
}

namespace {

// The place "{n}" at `at` in `pattern`: n and the place's length; nullopt when none starts there.
std::optional<std::pair<int, std::size_t>> placeAt(std::string_view pattern, std::size_t at) {
  // Reads pattern[at] without a bounds check, so at must be less than pattern.size(). Both callers
  // test this in their loop condition.
  if (pattern[at] != '{') return std::nullopt;
  std::size_t end = at + 1;
  int n = 0;
  // The size test has to come first so that nothing is read past the end. The distance limit lets
  // through at most three digits, which keeps n between 0 and 999 and rules out an overflow
  // however long a run of digits is.
  while (end < pattern.size() && end - at <= 3 && pattern[end] >= '0' && pattern[end] <= '9') {
    n = n * 10 + (pattern[end] - '0');
    ++end;
  }
  // Rejects three shapes: no digit, as in "{}"; a pattern that ends too early, as in "{1"; and
  // anything but a closing brace after the digits, as in "{1x}". "{1234}" falls under the last,
  // because reading stops before the 4. The caller then copies the brace as ordinary text.
  if (end == at + 1 || end >= pattern.size() || pattern[end] != '}') return std::nullopt;
  // The length counts both braces: for "{12}" at position 0, end is 3 and the length is 3 - 0 + 1
  // = 4, so the caller lands just behind the place.
  return std::pair{n, end - at + 1};
}

}  // namespace

// Goes through the pattern once from left to right and builds a new string. Inserted arguments are
// not scanned again, so an argument that itself contains "{0}" appears unchanged. Places may
// repeat or come in any order, and surplus arguments are ignored.
std::string format(std::string_view pattern, std::span<const std::string> args) {
  std::string out;
  // Leaves a little room for arguments longer than their places. It only saves reallocations;
  // longer results still grow as needed.
  out.reserve(pattern.size() + 8);
  for (std::size_t i = 0; i < pattern.size();) {
    // A doubled brace stands for one literal brace: "{{0}}" comes out as "{0}". This has to be
    // tested before the place: otherwise the first brace would be copied alone, and the "{0}"
    // after it would be replaced by an argument.
    if ((pattern[i] == '{' || pattern[i] == '}') && i + 1 < pattern.size() &&
        pattern[i + 1] == pattern[i]) {
      out += pattern[i];
      i += 2;
      continue;
    }
    if (auto place = placeAt(pattern, i)) {
      const auto [n, length] = *place;
      // n is never negative, so the cast keeps its value. Comparing as an unsigned size also
      // covers an empty argument list, where even {0} has no match.
      if (static_cast<std::size_t>(n) < args.size()) {
        out += args[static_cast<std::size_t>(n)];
      } else {
        // A place without an argument stays visible as written: "{0}/{1}" with only "12" gives
        // "12/{1}". A forgotten argument thus shows up on screen instead of leaving a silent gap
        // or failing.
        out.append(pattern.substr(i, length));
      }
      i += length;
      continue;
    }
    // Copies one byte at a time. This keeps multi-byte UTF-8 characters whole, because none of
    // their bytes can equal an ASCII brace. A single brace that starts no place also ends up here.
    out += pattern[i++];
  }
  return out;
}

// Reports which argument numbers a pattern uses, sorted and without repeats: "{1}/{0}/{1}" gives 0
// and 1, and a text without places gives an empty list. This makes it possible to compare the rows
// of a table, where the places may stand in a different order in each language.
std::vector<int> placesIn(std::string_view pattern) {
  std::vector<int> out;
  for (std::size_t i = 0; i < pattern.size();) {
    // Must recognise doubled braces just as format does, and before looking for a place, or
    // "{{0}}" would be reported as using argument 0 although format prints it literally. A change
    // to the syntax in one function belongs in the other as well.
    if ((pattern[i] == '{' || pattern[i] == '}') && i + 1 < pattern.size() &&
        pattern[i + 1] == pattern[i]) {
      i += 2;
      continue;
    }
    if (auto place = placeAt(pattern, i)) {
      out.push_back(place->first);
      i += place->second;
      continue;
    }
    ++i;
  }
  std::sort(out.begin(), out.end());
  // unique removes only neighbouring duplicates, which is why the sort comes first; erase then
  // cuts off the leftover tail.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Chooses the caption by level number. Only the exact last level of a world gets the
// congratulation, so the level before it and the one after it both show the ordinary caption. The
// three constants must differ from one another, since two equal case labels do not compile.
const TextTable& levelClearedTableFor(int level) {
  switch (level) {
    case kLastForestLevel:
      return forestWorldCompletedText;
    case kLastDesertLevel:
      return desertWorldCompletedText;
    case kLastSnowLevel:
      return snowWorldCompletedText;
    // Also takes numbers outside the known range, such as 0 or a negative one, so every call
    // returns a valid table.
    default:
      return getLevelClearedText;
  }
}

// ---- The water hint of the Snow levels

namespace {

// The word lines; the blanks before a second line (and before the Chinese line) set it under
// the middle of the first.
constexpr TextRow k_waterHintWordsText[] = {
    {L::English, "Bottles should not fall in water"},
    {L::French, "Les bouteilles ne devraient pas\n          tomber dans l'eau"},
    {L::Arabic, "يجب ألا تقع الزجاجات في الماء"},
    {L::Dutch, "Flessen mogen niet in water vallen"},
    {L::German, "Flaschen sollten nichtins Wasser\n                   fallen"},
    {L::Italian, "Le bottiglie non dovrebbero cadere\n                   in acqua"},
    {L::Japanese, "ボトルは水に落ちてはいけません"},
    {L::Polish, "Butelki nie powinny spaść do wody"},
    {L::Portuguese, "Garrafas não devem cair na água"},
    {L::Russian, "Бутылки не должны падать в воду"},
    {L::Spanish, "Las botellas no deben caer en el agua"},
    {L::Turkish, "Şişeler suya düşmemelidir"},
    {L::Chinese, "          瓶不应该落入水中"},
};

// Languages whose words take two lines: their hint has one line of arrows, not two.
bool wordsTakeTwoLines(tw::SystemLanguage language) {
  // Must agree with the rows above: exactly these three contain a line break. When a row gains or
  // loses its break, this list has to change too, or the hint will no longer come to three lines.
  // The language is expected to have gone through rowLanguage already.
  return language == L::French || language == L::German || language == L::Italian;
}

// n must not be negative, since the cast would turn it into an enormous length. The result is a
// std::string so that a literal can be joined to it with +. Round brackets are needed to get the
// constructor that takes a count and a character; braces would select the one that takes a list of
// characters.
std::string blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

}  // namespace

// Not listed in kAll, so byName and all() do not know it and the English check does not cover it.
// It has no Vietnamese row, which is deliberate here: waterHintText then gives no hint at all.
constexpr TextTable waterHintWordsText{"waterHintWordsText", k_waterHintWordsText};

// Builds the whole hint, words first and then the arrows pointing down, in one or two columns.
// Each hint comes to three lines: one line of words with two of arrows, or two lines of words with
// one of arrows. The blanks that position the arrows are fixed counts and are not worked out from
// the length of the words.
std::optional<std::string> waterHintText(tw::SystemLanguage language, WaterHintLayout layout) {
  language = rowLanguage(language);
  // Uses find and not rowFor, so a language without a row is noticed instead of receiving the
  // English words.
  const TextRow* words = waterHintWordsText.find(language);
  // nullopt tells the caller that there is nothing to show, for instance in Vietnamese. It is
  // distinct from an empty string.
  if (!words) return std::nullopt;
  const bool shortArrows = wordsTakeTwoLines(language);
  // Dutch gets one column whichever layout was asked for. This has to happen before the layout is
  // tested below.
  if (language == L::Dutch) layout = WaterHintLayout::OneColumn;
  std::string out(words->text);
  if (layout == WaterHintLayout::OneColumn) {
    // Three arrows in columns 20 to 22, counted from 0. The second line starts one column further
    // in and holds two, in columns 21 and 22, so the arrows narrow towards the bottom.
    out += "\n" + blanks(20) + "↓↓↓";
    if (!shortArrows) out += "\n" + blanks(21) + "↓↓";
  } else {
    // Two groups of three: 12 blanks put the first in columns 12 to 14, and 25 more put the second
    // in columns 40 to 42, counted from 0.
    out += "\n" + blanks(12) + "↓↓↓" + blanks(25) + "↓↓↓";
    if (!shortArrows) {
      // These blanks end the first arrow line and lengthen it from 43 to 70 characters. They are
      // added only when a second line of arrows follows.
      out += blanks(27);
      // Both pairs start one column further in than the groups above them: 13 blanks give columns
      // 13 and 14, and 26 more give columns 41 and 42. If a count in the upper line changes, this
      // line has to change with it.
      out += "\n" + blanks(13) + "↓↓" + blanks(26) + "↓↓";
    }
  }
  return out;
}

}  // namespace texts
