#include "presentation/texts.h"

#include <algorithm>
#include <array>

// The rows as the game has always shown them, character for character: odd spacing, missing
// spaces and trailing blanks are part of the texts.

namespace texts {
namespace {

using L = tw::SystemLanguage;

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
constexpr TextRow k_getWorldLockedText[] = {
    {L::English, "World Locked"},       {L::French, "Monde verrouillé"},
    {L::Arabic, "العالم مقفل"},         {L::Dutch, "Wereld op slot"},
    {L::German, "Welt gesperrt"},       {L::Italian, "Mondo bloccato"},
    {L::Japanese, "世界ロック"},        {L::Polish, "Świat zablokowany"},
    {L::Portuguese, "Mundo bloqueado"}, {L::Russian, "Мир закрыт"},
    {L::Spanish, "Mundo bloqueado"},    {L::Turkish, "Dünya Kilitli"},
    {L::Chinese, "世界锁定"},           {L::Vietnamese, "Thế giới bị khóa"},
};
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
constexpr TextRow k_getLevelClearedText[] = {
    {L::English, "Level Cleared"},      {L::French, "Niveau effacé"},
    {L::Arabic, "نجاح المستوى"},        {L::Dutch, "Niveau gewist"},
    {L::German, "Level abgeschlossen"}, {L::Italian, "Livello finito"},
    {L::Japanese, "レベルクリア"},      {L::Polish, "Poziom wyczyszczone"},
    {L::Portuguese, "Nível concluído"}, {L::Russian, "Уровень очищен"},
    {L::Spanish, "Nivel completado"},   {L::Turkish, "Seviye tamamlandı"},
    {L::Chinese, "等级完成"},           {L::Vietnamese, "Thắng lợi"},
};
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
constexpr AdjustmentRow k_skipLevelLabelText_adjust[] = {
    {L::French, {28, false}},   {L::Arabic, {0, true}},   {L::German, {22, false}},
    {L::Japanese, {23, false}}, {L::Russian, {22, true}},
};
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
constexpr TextRow k_getText1[] = {
    {L::English, "Drag anywhere on screen.. "},
    {L::Turkish, "Ekranda herhangi bir yere dokunun ve sürükleyin.."},
    {L::Vietnamese, "Chạm và kéo bất cứ nơi nào trên màn hình.."},
};
constexpr TextRow k_getText2[] = {
    {L::English, "Shoot the Rope.."},
    {L::Turkish, "Burada vur.."},
    {L::Vietnamese, "Bắn vào đây.."},
};
constexpr TextRow k_getTextTut[] = {
    {L::English, "Dont shoot bottle! Shoot the Rope and cut it to make bottles fall down.."},
    {L::Turkish, "Şişe ateş etmeyin! Halatı Vur ve Şişeleri Düşürmek İçin Kes."},
    {L::Vietnamese, "Đừng bắn chai! Bắn dây và cắt nó để làm cho chai rơi xuống .."},
};

}  // namespace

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
constexpr TextTable forestWorldCompletedText{"forestWorldCompletedText",
                                             k_forestWorldCompletedText};
constexpr TextTable desertWorldCompletedText{"desertWorldCompletedText",
                                             k_desertWorldCompletedText};
constexpr TextTable snowWorldCompletedText{"snowWorldCompletedText", k_snowWorldCompletedText};
constexpr TextTable getSkipLevelText{"getSkipLevelText", k_getSkipLevelText};
constexpr TextTable skipLevelLabelText{"TextLocalization.getSkipLevelText", k_skipLevelLabelText,
                                       k_skipLevelLabelText_adjust, &getSkipLevelText};
constexpr TextTable watchToContinueText{"LocalizatioWatchToContinue.getText", k_watchToContinueText,
                                        k_watchToContinueText_adjust};
constexpr TextTable howToPlayText{"HowToPlay.gettext", k_howToPlayText};
constexpr TextTable getText1{"Tutorial.getText1", k_getText1};
constexpr TextTable getText2{"Tutorial.getText2", k_getText2};
constexpr TextTable getTextTut{"TutorialPopLocalz.getTextTut", k_getTextTut};

namespace {

constexpr std::array<const TextTable*, 27> kAll{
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
};

constexpr bool everyTableHasEnglish() {
  for (const TextTable* t : kAll) {
    if (!t->find(tw::SystemLanguage::English)) return false;
  }
  return true;
}
static_assert(everyTableHasEnglish(), "every text table needs its English row");

}  // namespace

std::span<const TextTable* const> all() {
  return kAll;
}

const TextRow& TextTable::rowFor(tw::SystemLanguage language) const {
  if (const TextRow* row = find(language)) return *row;
  // Every table has an English row (checked at compile time above): the row of every language
  // without one of its own.
  return *find(tw::SystemLanguage::English);
}

LabelAdjustment TextTable::adjustmentIn(tw::SystemLanguage language) const {
  for (const AdjustmentRow& row : adjustments_) {
    if (row.language == language) return row.adjustment;
  }
  return {};
}

std::vector<tw::SystemLanguage> TextTable::languages() const {
  std::vector<tw::SystemLanguage> out;
  auto add = [&out](tw::SystemLanguage l) {
    if (std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
  };
  for (const TextTable* t = this; t; t = t->base_) {
    for (const TextRow& row : t->rows_) add(row.language);
  }
  return out;
}

const TextTable& levelClearedTableFor(int level) {
  switch (level) {
    case kLastForestLevel:
      return forestWorldCompletedText;
    case kLastDesertLevel:
      return desertWorldCompletedText;
    case kLastSnowLevel:
      return snowWorldCompletedText;
    default:
      return getLevelClearedText;
  }
}

}  // namespace texts
