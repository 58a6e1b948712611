/*
 * Supplies the Italian help texts as lists of paragraphs, with one function per topic inside
 * namespace help. Each function builds its list from string literals on every call, so each caller
 * gets its own list that it can extend or slice. avvio builds the general introduction by
 * appending whole topic lists between its own paragraphs, so editing a topic also changes the
 * introduction. The lunch and dinner export texts come from one shared template that takes the
 * service phrase. Within each list, the order of the elements is the order of the paragraphs.
 */
#include "ui/HelpTexts.h"

namespace help {

// Returns five paragraphs on the table-description archive: its purpose, the fields each table
// record holds, how to select a table, fill the fields and save, the summary grid that can be
// exported to a spreadsheet, and how the data is recalled when a booking is made. avvio appends
// this same list unchanged.
QStringList tavoli()
{
    // The braced list builds the QStringList in element order, and each element is one paragraph.
    // Adjacent literals inside one QStringLiteral are joined by the compiler into a single string,
    // so only splitting or merging the elements changes where paragraphs break.
    return {
        QStringLiteral("L'applicazione Descrizione Tavoli serve per creare una scheda descrittiva per ciascun tavolo "
                       "del proprio ristorante, funzione particolarmente utile per istruire il personale neoassunto."),
        QStringLiteral(
            "E' possibile indicare per ogni tavolo il nome identificativo che solitamente accompagna il numero ad esso "
            "abbinato, la capienza massima di persone (ossia di quanti posti a sedere il tavolo dispone), la "
            "collocazione del tavolo all'interno del ristorante, il suo normale utilizzo (ad esempio, se lo si rende "
            "disponibile solo su prenotazione ai Clienti migliori), eventuali difetti che il tavolo potrebbe avere (ad "
            "esempio, se è un tavolo sconsigliato perché si trova davanti alla porta della cucina o della toilette, "
            "oppure in un punto di passaggio del personale di servizio), il nome del cameriere responsabile del tavolo "
            "con relativi recapiti telefonici, giorni e orari di disponibilità ed equipaggiamento assegnato, il tipo "
            "di allestimento usato (tovagliato, piatti, posate, bicchieri ecc.), ed ogni ulteriore annotazione."),
        QStringLiteral("Per creare la scheda di un tavolo, bisogna selezionarlo nell'elenco facendo clic sul numero "
                       "corrispondente, compilare i campi di testo che interessano e premere il pulsante Salva."),
        QStringLiteral("Il pulsante Visualizza riepilogo permette di ottenere una griglia riassuntiva di tutti i "
                       "tavoli del ristorante con le informazioni archiviate. Tale griglia potrà essere esportata in "
                       "un foglio di Excel e consegnata al personale di servizio."),
        QStringLiteral(
            "Le informazioni presenti nelle schede descrittive dei tavoli potranno essere richiamate quando si "
            "prenoterà un pranzo o una cena per un Cliente e si avrà bisogno di ricordare, ad esempio, l'ubicazione di "
            "un certo tavolo nella sala del ristorante o la sua capienza massima in termini di posti a sedere."),
    };
}

// Three paragraphs on the table summary grid: what the export produces and which applications can
// open .XLS files, the click on the spreadsheet icon that writes the file and the confirmation
// prompt, and saving it under any name. The second paragraph is the same as the second one built
// in dayListHelp, and the third is the same in every export text.
QStringList expTavoli()
{
    return {
        QStringLiteral("Il pulsante Visualizza riepilogo consente di ottenere l'elenco descrittivo di tutti i tavoli "
                       "del ristorante che potrà essere esportato in un foglio di lavoro di Microsoft Excel. Il "
                       "documento ottenuto potrà essere aperto con qualsiasi software in grado di gestire i file in "
                       "formato .XLS (ad esempio, Open Office, Libre Office o Microsoft Office)."),
        QStringLiteral("Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di "
                       "Excel. Questa operazione crea in tempo reale un file in formato .XLS contenente le schede dei "
                       "tavoli in archivio, che potrà essere aperto immediatamente rispondendo affermativamente al "
                       "messaggio di domanda che appare."),
        QStringLiteral(
            "A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un nome qualsiasi."),
    };
}

// Five paragraphs on the lunch and dinner booking screens: one hundred table icons per day,
// choosing a date and booking a green (free) table where only the people count and the client name
// are required, editing or cancelling from a red (booked) icon, the information icon that shows
// the table's record from the table-description archive, and the daily list export. The
// hundred-table figure also appears in avvio's second paragraph.
QStringList menuPrenotazioni()
{
    return {
        QStringLiteral(
            "Le applicazioni Prenotazioni Pranzo e Prenotazioni Cene mettono a disposizione, per ogni giorno "
            "dell'anno, un grafico con cento icone, ognuna corrispondente ad un tavolo del ristorante, le quali "
            "permettono di gestire graficamente la registrazione, la modifica o la cancellazione delle prenotazioni."),
        QStringLiteral(
            "La prima operazione da effettuare per inserire una nuova prenotazione è selezionare una data dal "
            "calendario e premere il pulsante Visualizza prenotazioni. La schermata che appare mostra graficamente la "
            "situazione delle prenotazioni per il giorno selezionato. Le icone corrispondenti ai tavoli del ristorante "
            "sono di colore verde se il tavolo è libero oppure rosso se è già stato prenotato. Facendo clic sull'icona "
            "verde di un tavolo, si apre una finestra che consente di inserire i dati relativi alla prenotazione, "
            "ossia l'ora di arrivo dei Clienti, il numero totale delle persone che occuperanno il tavolo, il nome del "
            "Cliente che ha effettuato la prenotazione, il suo numero di cellulare, il menu richiesto ed eventuali "
            "note aggiuntive. Gli unici campi a compilazione obbligatoria sono soltanto quelli relativi al numero "
            "totale di persone e al nome del Cliente. Per completare la registrazione, basta premere il pulsante Salva "
            "prenotazione. Fatto ciò, l'icona del tavolo appena prenotato diventerà di colore rosso."),
        QStringLiteral("Se si ha bisogno di aggiornare i dati di una prenotazione già registrata, è sufficiente fare "
                       "clic sulla corrispondente icona rossa del tavolo, apportare le correzioni e premere il "
                       "pulsante Modifica prenotazione. In maniera analoga, se si deve cancellare una prenotazione a "
                       "seguito di disdetta da parte del Cliente, dopo aver cliccato sull'icona rossa del tavolo, "
                       "basta premere il pulsante Annulla prenotazione. Così facendo, l'icona del tavolo tornerà ad "
                       "essere di colore verde e sarà pronta per l'inserimento di una nuova prenotazione."),
        QStringLiteral(
            "Se mentre si sta inserendo una prenotazione non si ricorda qualche dettaglio relativo al tavolo prescelto "
            "(ad esempio, la sua capienza massima o la sua ubicazione nella sala), è possibile visualizzare tali dati "
            "facendo clic sull'icona delle informazioni posizionata a destra del campo che riporta il numero di "
            "tavolo. I dati che appariranno saranno quelli che sono stati inseriti nella scheda descrittiva del tavolo "
            "all'interno dell'applicazione Descrizione Tavoli."),
        QStringLiteral("Per visualizzare un elenco riepilogativo di tutte le prenotazioni del giorno selezionato, "
                       "basta fare clic sull'icona di Excel presente in alto a destra nella schermata di lavoro. Tale "
                       "elenco potrà essere esportato in un file di Excel e quindi stampato su carta all'occorrenza."),
    };
}

// Builds the introduction by appending, in order, two opening paragraphs, the full topic lists for
// tables, bookings, agreed-menu quotes and regular clients, the first seven staff paragraphs, and
// five closing paragraphs. With the current lists that gives 2+5+5+10+10+7+5 = 44 paragraphs.
// Because it calls the topic functions, a paragraph added to tavoli, menuPrenotazioni,
// prescrizioni or fornitori also appears here.
QStringList avvio()
{
    // A named list is needed because whole topic lists are spliced in with += between single
    // paragraphs appended with <<.
    QStringList text;
    // Opening paragraph: table booking for lunch and dinner, records of regular clients and staff,
    // and quotes for agreed menus at ceremonies.
    text << QStringLiteral(
        "Velmora 2.0 è un software facile e intuitivo che offre a chi gestisce un ristorante un veloce sistema di "
        "prenotazione dei tavoli per pranzi e cene. Il programma consente, inoltre, di archiviare i dati dei Clienti "
        "abituali e del personale interno che lavora nel proprio ristorante, nonché di stilare preventivi per menu "
        "concordati con i Clienti per eventi quali matrimoni, battesimi, comunioni, cresime, banchetti o qualsiasi "
        "altra cerimonia.");
    // States the hundred-table limit and booking by clicking the table icons.
    text << QStringLiteral(
        "Il software permette di gestire fino a cento tavoli di qualunque capienza e di registrare o cancellare le "
        "prenotazioni per pranzo o cena con pochi clic su apposite icone che simboleggiano gli stessi tavoli.");
    // operator+= appends every element of the returned list, so the five table paragraphs follow
    // the opening ones in their own order.
    text += tavoli();
    // The five booking paragraphs follow the table ones.
    text += menuPrenotazioni();
    // prescrizioni supplies the agreed-menu quote help and fornitori supplies the regular-clients
    // help, added in that order.
    text += prescrizioni();
    text += fornitori();
    // mid(0, 7) keeps paragraphs 0 to 6 of the eight and drops the closing one about export and
    // printing, which paragraph 6 already mentions. If the list ever had fewer than seven
    // paragraphs, mid would return all of them rather than fail.
    text += istruttori().mid(0, 7); // the staff register's help but its last paragraph
    // The closing paragraphs start here. This one says every work area can export to a
    // spreadsheet, provided some application that handles .XLS files is installed.
    text << QStringLiteral(
        "Velmora 2.0 è fortemente integrato con Excel, dal momento che tutti gli ambienti di lavoro consentono di "
        "esportare i dati nel formato del software della Microsoft. Per effettuare l'esportazione degli archivi, è "
        "sufficiente che nel proprio computer sia installata una qualsiasi applicazione per la gestione dei file in "
        "formato .XLS (ad esempio, Open Office, Libre Office o Microsoft Office).");
    // Gives the password rules: at least eight characters, and changeable at any time by the
    // authorised user. It also gives the word for the first access and after each installation.
    // That word sits in the literal between escaped double quotes, and the text tells the user to
    // type it without them.
    text << QStringLiteral(
        "Conformemente alla normativa sulla privacy, l'accesso al software è protetto da una password che deve essere "
        "costituita da almeno otto caratteri e che può essere cambiata dall'utente autorizzato tutte le volte che "
        "desidera. Per il primo accesso al programma e dopo ogni installazione, bisogna utilizzare la parola chiave "
        "\"ponderavolisco\" (scritta senza le virgolette).");
    // Network use: the archives can be shared between several workstations on a local network.
    text << QStringLiteral("Il software può essere utilizzato anche in una rete locale se si ha necessità di "
                           "condividere gli archivi fra più postazioni di lavoro.");
    // Portable use: copying the program folder to a USB drive lets the program run from there and
    // is also described as the quickest backup of all archives.
    text << QStringLiteral(
        "Velmora 2.0 può essere utilizzato anche su chiavetta USB. A tal fine, basta copiare la cartella del programma "
        "su pen-drive e fare doppio clic sull'icona dell'applicazione per eseguirla. La copia della cartella su "
        "dispositivo esterno è anche il metodo più veloce per effettuare il backup di tutti gli archivi.");
    // Final summary paragraph, the last one in the introduction.
    text << QStringLiteral(
        "Velmora 2.0 è quindi lo strumento ideale per i gestori dei ristoranti che vogliono avvalersi del proprio "
        "computer per gestire velocemente le prenotazioni dei tavoli, emettere preventivi con menu personalizzati e "
        "tenere traccia di tutto ciò che riguarda i propri Clienti e i propri dipendenti. L'utente resterà "
        "piacevolmente sorpreso nel constatare come il software richieda tempi di apprendimento praticamente nulli.");
    // Returns the assembled list by value. QStringList is implicitly shared, so returning it does
    // not copy the strings.
    return text;
}

// The lunch and dinner day lists share their help but for the service's words.
static QStringList dayListHelp(const QString &service)
{
    // Only the first paragraph depends on service. The phrase goes between two literals that end
    // and begin with a space, so "per il pranzo" gives "...prenotazioni giornaliere per il pranzo
    // che potrà...". An empty service would leave two spaces there. The concatenation yields a
    // QString that becomes the list element. The second and third paragraphs are the same as those
    // in expTavoli.
    return {
        QStringLiteral(
            "Il pulsante Visualizza riepilogo consente di ottenere l'elenco di tutte le prenotazioni giornaliere ")
            + service
            + QStringLiteral(" che potrà essere esportato in un foglio di lavoro di Microsoft Excel. Il documento "
                             "ottenuto potrà essere aperto con qualsiasi software in grado di gestire i file in "
                             "formato .XLS (ad esempio, Open Office, Libre Office o Microsoft Office)."),
        QStringLiteral("Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di "
                       "Excel. Questa operazione crea in tempo reale un file in formato .XLS contenente le schede dei "
                       "tavoli in archivio, che potrà essere aperto immediatamente rispondendo affermativamente al "
                       "messaggio di domanda che appare."),
        QStringLiteral(
            "A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un nome qualsiasi."),
    };
}

// Lunch variant: the phrase names the lunch service.
QStringList expPranzi() { return dayListHelp(QStringLiteral("per il pranzo")); }

// Dinner variant; apart from this phrase its list equals the one from expPranzi.
QStringList expCene() { return dayListHelp(QStringLiteral("per la cena")); }

// Ten paragraphs on the regular-clients archive: its use as a contact book and as a source of
// client data for quotes, the stored fields, notes on receipts, intolerances and preferences,
// creating and editing records, the call-back flag and its list, duplicating a record for a
// relative, combined search filters, up to three attachments, the validity checks and the e-mail
// button, and printing, PDF and export. avvio appends all ten.
QStringList fornitori()
{
    return {
        QStringLiteral(
            "L'applicazione Clienti Abituali è utile per velocizzare la compilazione dei preventivi relativi ai menu "
            "personalizzati grazie alla possibilità di importare i dati, ma può essere usata anche come una completa "
            "rubrica elettronica dotata di funzioni avanzate quali l'invio di e-mail al Cliente, il controllo della "
            "validità del codice fiscale, della partita IVA, del numero di carta di credito e del codice IBAN."),
        QStringLiteral("Nell'archivio anagrafico è possibile annotare il cognome nome del Cliente, la denominazione "
                       "della Ditta per cui lavora, l'indirizzo di residenza, le modalità di pagamento preferite, i "
                       "recapiti telefonici di casa, ufficio, cellulare e fax, l'indirizzo e-mail, il recapito "
                       "preferenziale dove il Cliente desidera essere contattato, il codice fiscale, il numero di "
                       "partita IVA, il numero di carta di credito con relativa data di scadenza e l'IBAN bancario."),
        QStringLiteral("La scheda consente, inoltre, di registrare informazioni relative ad eventuali segnalazioni "
                       "riguardanti, ad esempio, il tipo di ricevuta fiscale richiesto dal Cliente o il tavolo da "
                       "riservargli. E' altresì possibile tenere traccia delle sue eventuali intolleranze alimentari o "
                       "preferenze gastronomiche. Il campo Note può essere sfruttato per memorizzare ulteriori "
                       "informazioni di qualsiasi genere relative al Cliente."),
        QStringLiteral("Per inserire una scheda in archivio, bisogna fare clic sul pulsante Nuovo, compilare i campi "
                       "di testo che interessano e premere il pulsante Salva. Per modificare una scheda esistente, "
                       "bisogna visualizzarla nella schermata di lavoro usando le frecce di scorrimento dei record o "
                       "la funzione di ricerca, apportare le modifiche desiderate e premere Salva."),
        QStringLiteral(
            "Se esistono importanti questioni in sospeso con il Cliente, è possibile prenderne nota nel relativo campo "
            "di testo. Mettendo il segno di spunta sulla casella Da ricontattare, si inserisce la scheda in un elenco "
            "contenente tutti i Clienti con questioni in sospeso che vogliono essere richiamati, ad esempio, nel "
            "momento in cui il problema è stato risolto o quando ci sono novità. Per visualizzare tale elenco, basta "
            "fare clic sul pulsante Da ricontattare."),
        QStringLiteral("Il pulsante Duplica è utile se si ha bisogno di registrare, ad esempio, una nuova scheda "
                       "riferita al familiare di un Cliente che quindi condivide molti dati. Per duplicare la scheda "
                       "di un Cliente, basta visualizzare quella già registrata in archivio, fare clic sul pulsante "
                       "Duplica, modificare i dati e premere Salva."),
        QStringLiteral(
            "Per trovare le schede dei Clienti in archivio è possibile utilizzare uno o più filtri di ricerca "
            "contemporaneamente. Ad esempio, si può ottenere l'elenco di tutti i Clienti a cui sono state abbinate "
            "delle segnalazioni particolari, oppure di quelli che hanno determinate questioni in sospeso e per i quali "
            "è stata registrata una certa parola o espressione distintiva nel campo Note."),
        QStringLiteral("La funzione Allega file consente di abbinare alla scheda di ciascun Cliente fino a tre file di "
                       "qualsiasi genere che potrebbero contenere, ad esempio, la copia digitale del documento di "
                       "riconoscimento. Il contenuto di ogni allegato può essere descritto nell'apposito campo di "
                       "testo e il file può essere aperto in qualsiasi momento premendo il pulsante Apri."),
        QStringLiteral(
            "Appositi pulsanti consentono di controllare la validità del codice fiscale del Cliente, del numero di "
            "carta di credito, dell'IBAN bancario e del numero di partita IVA. Se il numero di partita IVA è esatto, "
            "il software indicherà quale Ufficio provinciale lo ha rilasciato. Il campo E-mail è affiancato da un "
            "pulsante che permette di lanciare l'applicazione presente sul proprio computer per la gestione della "
            "posta elettronica compilando in automatico la casella dell'indirizzo del destinatario."),
        QStringLiteral("La scheda di ogni singolo Cliente può essere stampata su carta o salvata in un file PDF, "
                       "mentre l'intero archivio può essere esportato in un file di Microsoft Excel."),
    };
}

// Export help for the regular-clients archive. It differs from expTavoli only in naming the export
// button instead of the summary button and in naming client data and records instead of tables.
QStringList expFornitori()
{
    return {
        QStringLiteral(
            "Il pulsante Esporta in Excel consente di esportare i dati anagrafici di tutti i Clienti abituali in un "
            "foglio di lavoro di Microsoft Excel. Il documento ottenuto potrà essere aperto con qualsiasi software in "
            "grado di gestire i file in formato .XLS (ad esempio, Open Office, Libre Office o Microsoft Office)."),
        QStringLiteral("Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di "
                       "Excel. Questa operazione crea in tempo reale un file in formato .XLS contenente le schede dei "
                       "Clienti in archivio, che potrà essere aperto immediatamente rispondendo affermativamente al "
                       "messaggio di domanda che appare."),
        QStringLiteral(
            "A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un nome qualsiasi."),
    };
}

// Ten paragraphs on agreed-menu quotes: yearly archives with editable sequential numbering,
// opening a year, creating quotes (numbering starts at 1 in an empty archive, and a button marked
// N sets a higher start), the quote fields, how totals are computed, importing client data, search
// filters, the stored restaurant logo and header, preview and printing, and attachments and
// export. Applying the rule in the fifth paragraph: courses at 10 and 15 give a menu total of 25,
// times 40 guests gives 1000, and a deposit of 200 leaves 800.
QStringList prescrizioni()
{
    return {
        QStringLiteral("L'applicazione Menu Concordati è studiata per emettere preventivi per i menu concordati con i "
                       "propri Clienti. I preventivi vengono memorizzati in archivi annuali e sono contraddistinti da "
                       "una numerazione sequenziale modificabile dall'utente del software."),
        QStringLiteral("Dopo aver indicato l'anno solare e premuto il pulsante Apri, si entra nell'ambiente di lavoro "
                       "per stilare il menu personalizzato e stampare il preventivo da rilasciare al Cliente."),
        QStringLiteral(
            "Per inserire un nuovo preventivo in archivio bisogna fare clic sul pulsante Nuovo, compilare i campi che "
            "interessano e premere Salva. Come già accennato, quando si preme il pulsante Nuovo, il software "
            "attribuisce al documento un numero sequenziale che tiene conto di quanti preventivi sono già presenti in "
            "archivio, partendo da 1 se l'archivio è vuoto. Se si vuole far partire la numerazione automatica dei "
            "preventivi da un numero superiore, è necessario utilizzare l'apposita funzione accessibile tramite il "
            "pulsante contraddistinto dalla lettera N. Per modificare un preventivo in archivio, bisogna visualizzarlo "
            "nella finestra di lavoro, apportare le modifiche e premere Salva."),
        QStringLiteral("Nel preventivo è possibile indicare il tipo di evento per il quale si organizza il pranzo o la "
                       "cena, la data dell'evento, l'ora presunta di arrivo dei Clienti al ristorante, il numero "
                       "totale dei tavoli prenotati, i dati anagrafici del Cliente richiedente il preventivo, tutte le "
                       "portate del menu concordato (aperitivi, antipasti, primi piatti, secondi piatti, contorni, "
                       "dessert, vini e bevande), il prezzo unitario di ciascuna portata, il totale degli invitati "
                       "all'evento e l'importo dell'eventuale acconto versato dal Cliente."),
        QStringLiteral("Il software provvederà a calcolare il totale del menu sommando gli importi unitari delle "
                       "portate prescelte, nonché il totale complessivo del preventivo ottenuto moltiplicando il "
                       "totale del menu per il numero degli invitati. Inoltre, se il Cliente ha versato un acconto, il "
                       "programma calcolerà anche l'importo rimanente da versare a saldo."),
        QStringLiteral(
            "Le informazioni anagrafiche relative al Cliente possono essere importate dall'archivio Clienti Abituali "
            "servendosi del pulsante posizionato a destra del campo del cognome e nome. Un apposito pulsante consente "
            "di verificare la validità della partita IVA e del codice fiscale del Cliente."),
        QStringLiteral("Per trovare un preventivo in archivio è possibile utilizzare uno o più filtri di ricerca "
                       "contemporaneamente. In questo modo si può ottenere, ad esempio, l'elenco di tutti i preventivi "
                       "richiesti da un certo Cliente, oppure di quelli che si riferiscono a un determinato tipo di "
                       "evento o che sono stati emessi in un preciso giorno o mese dell'anno."),
        QStringLiteral("E' possibile inserire il logo e le informazioni relative al proprio ristorante che appariranno "
                       "in cima al preventivo dopo averlo stampato. Tali informazioni resteranno memorizzate nei campi "
                       "di testo alla chiusura della schermata di lavoro, in maniera da non doverle reinserire quando "
                       "si dovrà emettere un nuovo preventivo."),
        QStringLiteral("Una volta compilato, si può visualizzare il preventivo in anteprima per verificare come "
                       "apparirà su carta oppure mandarlo direttamente in stampa."),
        QStringLiteral("Alla scheda di ciascun preventivo è possibile allegare file esterni che potrebbero contenere, "
                       "ad esempio, una copia acquisita allo scanner dell'assegno relativo all'acconto versato dal "
                       "Cliente. L'intero archivio dei preventivi può essere esportato in un file di Microsoft Excel."),
    };
}

// Export help for the quote archive. It has the same three paragraphs as the other export texts
// and names quotes as the exported records.
QStringList expPrescrizioni()
{
    return {
        QStringLiteral(
            "Il pulsante Esporta in Excel consente di esportare i preventivi presenti in archivio in un foglio di "
            "lavoro di Microsoft Excel. Il documento ottenuto potrà essere aperto con qualsiasi software in grado di "
            "gestire i file in formato .XLS (ad esempio, Open Office, Libre Office o Microsoft Office)."),
        QStringLiteral(
            "Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di Excel. "
            "Questa operazione crea in tempo reale un file in formato .XLS contenente i preventivi in archivio, che "
            "potrà essere aperto immediatamente rispondendo affermativamente al messaggio di domanda che appare."),
        QStringLiteral(
            "A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un nome qualsiasi."),
    };
}

// Eight paragraphs on the staff archive: its purpose and the import of staff into table records,
// the stored fields, contract dates with an advance warning and the list of expiring contracts,
// three attachments, creating and editing records with some required fields, validity checks and
// e-mail, partial-key search with combined filters, and export and printing. avvio takes only the
// first seven, so a paragraph added at the end never reaches the introduction, while one inserted
// earlier pushes the seventh out of it.
QStringList istruttori()
{
    return {
        QStringLiteral("L'applicazione Personale Interno è una completa rubrica elettronica dei dipendenti (camerieri, "
                       "chef, cuochi, lavapiatti, addetti alle pulizie ecc.) o comunque di tutto il personale che "
                       "collabora con il proprio ristorante. Questo ambiente di lavoro è dotato di funzioni avanzate "
                       "quali l'invio di e-mail al dipendente, il controllo della validità del codice fiscale, della "
                       "partita IVA, del numero di carta di credito e del codice IBAN. I dati dei dipendenti potranno "
                       "all'occorrenza essere importati nell'archivio Descrizione Tavoli per compilare velocemente i "
                       "campi di testo relativi ai camerieri responsabili dei tavoli."),
        QStringLiteral(
            "In questo archivio anagrafico è possibile annotare la mansione del dipendente, la categoria di "
            "appartenenza, il livello professionale, la qualifica principale e gli altri titoli posseduti, l'indirizzo "
            "di residenza, i giorni e gli orari di disponibilità, i recapiti telefonici di casa, ufficio, cellulare e "
            "fax, l'indirizzo e-mail, il recapito preferenziale dove il dipendente desidera essere contattato, il "
            "codice fiscale, il numero di partita IVA, gli estremi di un documento di riconoscimento, il numero di "
            "carta di credito con relativa data di scadenza, l'IBAN bancario, l'equipaggiamento assegnato nonché le "
            "modalità di pagamento. Il campo Note può essere sfruttato per memorizzare ulteriori informazioni di "
            "qualsiasi genere relative al dipendente."),
        QStringLiteral(
            "La scheda del dipendente consente, inoltre, di registrare i dati riguardanti il contratto firmato con il "
            "proprio ristorante indicando la data di assunzione e quella della prossima scadenza del rapporto di "
            "collaborazione per poter avvisare il dipendente per la firma del nuovo contratto. Si può tenere traccia "
            "del compenso totale pattuito e dell'ammontare della singola rata stipendiale, nonché specificare il tipo "
            "di frazionamento che è stato applicato e con quanti giorni di anticipo si desidera essere avvisati. Con "
            "un solo clic sull'icona del segnale con il punto esclamativo si potrà visualizzare e stampare l'elenco di "
            "tutti i contratti in scadenza o già scaduti."),
        QStringLiteral("La funzione Allega file consente di associare alla scheda di ciascun dipendente tre file di "
                       "qualsiasi genere descrivendone il contenuto in apposite caselle."),
        QStringLiteral(
            "Per inserire una nuova scheda, è sufficiente fare clic sul pulsante Nuovo, compilare i campi di testo che "
            "interessano e premere Salva. Si tenga presente che alcuni campi sono a compilazione obbligatoria. Per "
            "aggiornare una scheda esistente, bisogna richiamarla nella finestra di lavoro, apportare le modifiche e "
            "premere Salva. Una scheda già registrata può essere richiamata utilizzando la funzione di ricerca o le "
            "frecce di scorrimento, le quali consentono di visualizzare il record precedente o quello successivo, "
            "oppure di posizionarsi in testa o in coda all'archivio."),
        QStringLiteral(
            "Appositi pulsanti consentono di controllare la validità del codice fiscale del dipendente, del numero di "
            "carta di credito, dell'IBAN bancario e del numero di partita IVA. Il campo E-mail è affiancato da un "
            "pulsante che permette di lanciare l'applicazione presente sul proprio computer per la gestione della "
            "posta elettronica compilando in automatico la casella dell'indirizzo del destinatario."),
        QStringLiteral("Il pulsante Trova consente di effettuare ricerche avanzate in archivio funzionanti anche con "
                       "chiave parziale, ossia indicando una o più parole consecutive contenute nei campi di testo. "
                       "Per ogni ricerca è possibile utilizzare uno o più filtri contemporaneamente. Ciò consente, ad "
                       "esempio, di ottenere l'elenco di tutti i dipendenti a cui sono state abbinate determinate note "
                       "oppure dei dipendenti disponibili in certi giorni della settimana o a determinati orari. I "
                       "risultati di ciascuna ricerca possono essere stampati. L'intero archivio dei dipendenti è "
                       "esportabile in Excel, mentre la singola scheda anagrafica può essere stampata su carta."),
        QStringLiteral(
            "L'intero archivio del personale interno può essere esportato in un file di Microsoft Excel, mentre la "
            "scheda di ogni singolo dipendente può essere visualizzata in anteprima e stampata su carta."),
    };
}

// Export help for the staff archive. It has the same three-paragraph pattern and names staff
// records, and its third paragraph is the same as in every other export text.
QStringList expIstruttori()
{
    return {
        QStringLiteral(
            "Il pulsante Esporta in Excel consente di esportare i dati di tutto il personale interno del ristorante in "
            "un foglio di lavoro di Microsoft Excel. Il documento ottenuto potrà essere aperto con qualsiasi software "
            "in grado di gestire i file in formato .XLS (ad esempio, Open Office, Libre Office o Microsoft Office)."),
        QStringLiteral("Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di "
                       "Excel. Questa operazione crea in tempo reale un file in formato .XLS contenente le schede del "
                       "personale in archivio, che potrà essere aperto immediatamente rispondendo affermativamente al "
                       "messaggio di domanda che appare."),
        QStringLiteral(
            "A questo punto è sufficiente salvare il file sul proprio disco fisso assegnandogli un nome qualsiasi."),
    };
}

} // namespace help
